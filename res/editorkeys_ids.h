// Resource ids of the built-in editor's settings dialog (133).
// Included by resource.h; only #defines.
#define IDD_EDITORSETTINGS 133
