// Resource ids of home parties, bills, profiles and group forums: their dialogs.
// Included by resource.h; only #defines.
#define IDD_COMMENTTARGET 201
