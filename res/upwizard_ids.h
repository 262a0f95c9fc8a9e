// Resource ids of the upload wizards' pages (140, 141, 145) and the board wizard.
// Included by resource.h; only #defines.
#define IDD_UPWIZARD 140
#define IDD_MAILUPWIZARD 141
#define IDD_UPWIZARD_PAGE2 145
#define IDD_BOARDUPWIZARD 336
