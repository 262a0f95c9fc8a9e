// Resource ids of the message store: automatic deletion, the selector and the small store dialogs.
// Included by resource.h; only #defines.
#define IDD_FILEEXISTS 258
#define IDD_TEXTIMPORT 292
#define IDD_AUTODELETE 249
#define IDD_AUTODELETELIST 340
