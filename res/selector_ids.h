// Resource ids of the forum selector: its form and dialogs.
// Included by resource.h; only #defines.

// The forum selector's form.
#define IDD_FORUMSELECT 105
#define IDC_FSEL_AREALIST 130
#define IDC_FSEL_ADDFORUM 136
#define IDC_FSEL_OPEN 162
#define IDC_FSEL_FORUMLIST 177
#define IDC_FSEL_KINDLIST 183
#define IDC_FSEL_LISTDATE 285
#define IDC_FSEL_CLOSEROOM 297
#define IDC_FSEL_LISTREAD 351
#define IDC_FSEL_IDHANDLES 362
#define IDC_FSEL_WALKMODE0 374
#define IDC_FSEL_WALKMODE1 375
#define IDC_FSEL_WALKMODE2 376
#define IDC_FSEL_INTERVAL 377
#define IDC_FSEL_DELETEFORUM 379
#define IDC_FSEL_RESTRICTION 537
#define IDC_FSEL_RESTRICTIONSET 538
#define IDC_FSEL_NEWCLOSED 629
#define IDC_FSEL_DELETECLOSED 630
#define IDC_FSEL_ADDTOSELECTOR 706
#define IDC_FSEL_CHOOSEFORUM 872
#define IDC_FSEL_READINGID 884
#define IDC_FSEL_HANDLE 886
#define IDC_FSEL_SYSOPMAIL 977
#define IDC_FSEL_RENAME 1074

// The name of a closed room.
#define IDD_CLOSEDROOMNAME 151
#define IDC_CLOSEDROOMNAME_EDIT 264
// The reading of a forum's room and library lists.
#define IDD_LISTREAD 170
#define IDC_LISTREAD_FORUM 352
#define IDC_LISTREAD_ROOMS 353
#define IDC_LISTREAD_LIBRARIES 354
// Deleting a forum.
#define IDD_DELETEFORUM 183
#define IDC_DELETEFORUM_FORUM 352
#define IDC_DELETEFORUM_LOGS 403
// Choosing a registered forum by its name.
#define IDD_FORUMCHOOSE 313
#define IDC_FORUMCHOOSE_COMBO 352
