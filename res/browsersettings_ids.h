// Resource ids of the window colours and fonts (242, 246) and the browser settings (225, 309).
// Included by resource.h; only #defines.
#define IDD_BROWSERSETTINGS 225
#define IDD_WORKSPACESETTINGS 242
#define IDD_LINESPACING 246
#define IDD_CONFIRMOPTIONS 309
