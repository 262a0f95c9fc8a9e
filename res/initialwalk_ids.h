// Resource ids of the first-start walk's dialogs (176, 124).
// Included by resource.h; only #defines.
#define IDD_INITIAL_WALK2 176
#define IDD_ADD_FORUM 124
// Queued to the main frame by the first call once it has logged off: the user chooses the forums
// and the second call starts. No menu item carries it.
#define IDM_INITIAL_WALK_CHOOSE 104
