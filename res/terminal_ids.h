// Resource ids of the terminal's bars and dialogs.
// Included by resource.h; only #defines.

// The communication report.
#define IDD_COMM_REPORT 102

// The terminal frame's bars and the terminal settings.
#define IDD_TERMINAL_SENDBAR 191
#define IDD_TERMINAL_LATESTBAR 1537
#define IDD_TERMINAL_SETTINGS 205
#define IDD_TEXT_CONVERT 375
