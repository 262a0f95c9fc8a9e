// Resource ids of access points, access methods, reservations and the login script.
// Included by resource.h; only #defines.
#define IDD_METHOD_NAME 354
#define IDD_SCRIPT_CRYPT 365
#define IDD_SCRIPT_KEY 366
// The reservation confirmation dialog.
#define IDD_RESERVE_CONFIRM 216
// The reservation list and the walk-time reset.
#define IDD_RESERVE_LIST 143
#define IDD_RESET_WALK_TIME 318
