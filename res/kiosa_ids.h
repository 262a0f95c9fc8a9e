// Resource ids of the group forums: its dialogs.
// Included by resource.h; only #defines.
#define IDD_KIOSAMAINTENANCE 376
#define IDD_KIOSAROOMTITLE 378
#define IDD_KIOSAGUEST 379
#define IDD_KIOSAGUESTRESERVE 381
