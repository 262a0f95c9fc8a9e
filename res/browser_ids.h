// Resource ids of the browser windows: the mark strips of the title lists and the title window's
// attachment bar.
// Included by resource.h; only #defines.
#define IDB_MARKS_MEDIUM 111
#define IDB_MARKS_SMALL 165
#define IDB_MARKS_LARGE 166

// The attachment bar of the title window: the notice of a mail's attached files beside its icon.
#define IDD_ATTACHMENTBAR 368
#define IDC_ATTACHMENT_NOTICE 1353
#define IDC_ATTACHMENT_ICON 1361
#define IDI_ATTACHMENT 19999
