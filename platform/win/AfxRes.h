#pragma once
// The class library's standard ids: the control bars of a frame and the key-indicator panes of a
// status bar. Only #defines, as res/resource.h has the indicators too (the resource compiler reads
// that file; identical definitions may meet in one translation unit).

// A frame's control bars.
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_DIALOGBAR 0xE805

// A status bar's key indicators; their string resources are the texts shown (and set the widths).
#define ID_SEPARATOR 0
#define ID_INDICATOR_EXT 0xE700
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705
#define ID_INDICATOR_KANA 0xE706

// The prompt the message pane shows when no command is pointed at.
#define AFX_IDS_IDLEMESSAGE 0xE001

// The class library's print commands.
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_PREVIEW 0xE109

// The help contexts the class library's context help asks for: a command's id, a frame's resource
// id or a control's id above its base.
#define HID_BASE_COMMAND 0x00010000
#define HID_BASE_RESOURCE 0x00020000
#define HID_BASE_CONTROL 0x00050000
