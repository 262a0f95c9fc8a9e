// Resource ids of home parties, bills, profiles and group forums: their dialogs.
// Included by resource.h; only #defines.
#define IDD_COMMENTTARGET 201
#define IDD_BILLREAD 220
#define IDD_PROFRESERVE 325
#define IDD_PROFREGISTER 326
#define IDD_ADDHP 187
#define IDD_CLOSEHP 193
