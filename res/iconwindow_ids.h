// Resource ids of the icon command window and the icons of the areas.
// Included by resource.h; only #defines.

// The icons share the ids of the document templates whose windows they stand for.
#define IDI_QUILVEX 10002
#define IDI_TERMINAL 10003
#define IDI_FORUM 10010
#define IDI_MAIL 10029
#define IDI_HOME_PARTY 10076
#define IDI_HOME_PARTY_ROOM 10087
#define IDI_KIOSA 10090
#define IDI_BILL 10122
#define IDI_WEEKLY_NEWS 10135
#define IDI_SELECTOR 10138
#define IDI_CLIPPING 10141
#define IDI_CLIPPING_HOLDER 10146
#define IDI_BBS 10332
#define IDI_PROFILE 10348
#define IDI_BBS_THEME 10368

// The icon command window's cursors: an icon being dragged, and no place to drop it.
#define IDC_ICON_DRAG 241
#define IDC_ICON_NO_DROP 30982
