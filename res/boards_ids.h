// Resource ids of the bulletin boards, the BBS themes and the clipping service: their dialogs.
// Included by resource.h; only #defines.
#define IDD_CLIPREAD 234
#define IDD_BBSREAD 308
#define IDD_BBSKEYWORD 337
