// Resource ids of the mail dialogs.
// Included by resource.h; only #defines.
#define IDD_MIME_OPTION 371
#define IDB_MIME_OPTION 19999
