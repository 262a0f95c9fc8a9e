// Resource ids of the message editor's window: its tool-bar images and its status panes.
// Included by resource.h; only #defines.

// Seven 60 x 15 images of the buttons' short texts (reserve, cancel the reservation, cancel
// editing, format, automatic formatting, information, attachments).
#define IDB_MESEDIT_TOOLBAR 132

// The cursor of the view's left margin.
#define IDC_MESEDIT_MARGIN 130

// The status panes the editor view fills: caret line, caret column, line limit, number of lines.
#define ID_INDICATOR_MESEDIT_LINE 59144
#define ID_INDICATOR_MESEDIT_COLUMN 59145
#define ID_INDICATOR_MESEDIT_LINE_LIMIT 59146
#define ID_INDICATOR_MESEDIT_LINE_COUNT 59148
