// Resource ids of the announcement download dialog (156) and the handle dialogs (287, 288).
// Included by resource.h; only #defines.
#define IDD_ANNDOWNLOAD 156
#define IDD_IDHANDLES 287
#define IDD_HANDLE 288
