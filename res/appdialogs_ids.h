// Resource ids of the application's own dialogs: the version box, start-up, user information,
// sounds, passwords, the no-more-article notice.
// Included by resource.h; only #defines.
#define IDD_ABOUTBOX 100
#define IDC_ABOUT_VERSION 755
#define IDD_USERINFO 123
#define IDD_PASSWORDCONFIRM 171
#define IDD_FIRSTRUN 175
#define IDD_FILEOPTIONS 184
#define IDD_SOUNDS 228
#define IDD_NOMOREARTICLE 320
#define IDD_PASSWORDCHANGE 339
