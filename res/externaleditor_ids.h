// Resource ids of the external editor's settings dialog (200).
// Included by resource.h; only #defines.
#define IDD_EXTERNALEDITOR 200
