// Resource ids of the weekly-news reading dialog (229).
// Included by resource.h; only #defines.
#define IDD_NEWREAD 229
