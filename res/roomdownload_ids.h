// Resource ids of the room download reservation dialog (144).
// Included by resource.h; only #defines.
#define IDD_KIOSADOWNLOAD 144
