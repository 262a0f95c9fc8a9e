// Resource ids of the mail window: its dialogs.
// Included by resource.h; only #defines.
#pragma once
#define IDD_MAILDOWNLOAD 224
#define IDD_EXTRACTATTACHMENT 367
