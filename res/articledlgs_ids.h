// Resource ids of the article dialogs of the title windows (250, 251, 257, 283) and the one-key settings (261).
// Included by resource.h; only #defines.
#define IDD_CHANGEMARK 250
#define IDD_SELECTMARKED 251
#define IDD_ARTICLENUMBER 257
#define IDD_ONEKEYBROWSE 261
#define IDD_EXPORTORDER 283
