// Resource ids of the browser windows: the mark strips of the title lists.
// Included by resource.h; only #defines.
#define IDB_MARKS_MEDIUM 111
#define IDB_MARKS_SMALL 165
#define IDB_MARKS_LARGE 166
