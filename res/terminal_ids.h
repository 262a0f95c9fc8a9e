// Resource ids of the terminal's bars and dialogs.
// Included by resource.h; only #defines.

// The communication report.
#define IDD_COMM_REPORT 102
