// Resource ids of the library download dialog (148).
// Included by resource.h; only #defines.
#pragma once
#define IDD_LIBDOWNLOAD 148
