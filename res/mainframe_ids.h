// Resource ids of the main frame: its menu, accelerators, toolbar and the dialogs it opens.
// Included by resource.h; only #defines.

// The main frame: menu, accelerators, title string, toolbar and icon.
#define IDR_MAINFRAME 128

// Toolbar images: standard (16 x 15) and large (24 x 23), 41 each in the button table's order.
#define IDB_TOOLBAR_STANDARD 163
#define IDB_TOOLBAR_LARGE 10002
// The dotted focus frame of the toolbar dialog's button lists.
#define IDB_FOCUS_PATTERN 285

// The toolbar customisation dialog (its controls are numbered in the template).
#define IDD_TOOLBAR_CUSTOMIZE 284

// The walk bar (dialog bar of the automatic run) and its controls.
#define IDD_WALKBAR 226
#define IDC_WALK_ITEM 600
#define IDC_WALK_LEFT 601
#define IDC_WALK_HANGUP 602

// Status panes of the application.
#define ID_INDICATOR_ONLINE 59143
#define ID_INDICATOR_AUTO 10014
#define ID_INDICATOR_CONNECT_TIME 10016

// The class library's commands of the main menu.
#define IDM_APP_EXIT 57665
#define IDM_APP_ABOUT 57664
#define IDM_CONTEXT_HELP 57669
#define IDM_HELP_INDEX 57666
#define IDM_EDIT_UNDO 57643
#define IDM_EDIT_REDO 57644
#define IDM_EDIT_CUT 57635
#define IDM_EDIT_COPY 57634
#define IDM_EDIT_PASTE 57637
#define IDM_VIEW_TOOLBAR 59392
#define IDM_VIEW_STATUS_BAR 59393
#define IDM_WINDOW_ARRANGE 57649
#define IDM_WINDOW_CASCADE 57650
#define IDM_WINDOW_TILE_HORZ 57651

// The program's commands of the main menu.
#define IDM_COMM_REPORT 32768
#define IDM_ACCESS_METHOD 32769
#define IDM_DISCONNECT 32770
#define IDM_TREE 32772
#define IDM_ACCESS_POINTS 32774
#define IDM_USER_INFO 32775
#define IDM_FORUM 32781
#define IDM_TERMINAL 32782
#define IDM_WALKBAR 32783
#define IDM_LOGIN_ONLY 32785
#define IDM_UPLOAD_RESERVE 32789
#define IDM_DOWNLOAD_RESERVE 32790
#define IDM_ACCESS 32793
#define IDM_INITIAL_WALK 32796
#define IDM_WALK_OPTIONS 32799
#define IDM_RESERVATIONS 32800
#define IDM_FILE_OPTIONS 32813
#define IDM_HOME_PARTY 32814
#define IDM_KIOSA 32815
#define IDM_WALK_LIST 32817
#define IDM_CLOSE_ALL 32818
#define IDM_EXTERNAL_TOOLS 32827
#define IDM_TERMINAL_SETTINGS 32829
#define IDM_TIMER_ACCESS 32830
#define IDM_BILL 32831
#define IDM_BROWSER_SETTINGS 32832
#define IDM_PASTE_QUOTED 32836
#define IDM_PASTE_FILE 32837
#define IDM_SOUNDS 32838
#define IDM_WEEKLY_NEWS 32839
#define IDM_CLIPPING 32840
#define IDM_SELECTOR 32841
#define IDM_WINDOWS_FONTS 32842
#define IDM_MODE_UNREAD 32844
#define IDM_MODE_NEW 32845
#define IDM_MODE_SEARCH 32846
#define IDM_MODE_SAVED 32847
#define IDM_NEXT_ARTICLE 32849
#define IDM_PREV_ARTICLE 32851
#define IDM_STOP_AT_PAGE 32852
#define IDM_MODE_CHECKED 32855
#define IDM_PREV_ARTICLE_AT_ONCE 32856
#define IDM_NEXT_ARTICLE_AT_ONCE 32858
#define IDM_COMMENTED_ARTICLE 32862
#define IDM_ARTICLE_BY_NUMBER 32863
#define IDM_AUTO_DELETE 32864
#define IDM_ONEKEY 32866
#define IDM_CUSTOMIZE_TOOLBAR 32868
#define IDM_ERROR_LOG 32872
#define IDM_IMPORT_JOURNAL 32875
#define IDM_CONFIRMATIONS 32876
#define IDM_MAIL_OPTIONS 32877
#define IDM_MAIL1 32878
#define IDM_MAIL2 32879
#define IDM_MAIL3 32880
#define IDM_CONVERT_TEXT_FILES 32884
#define IDM_WHOS_WHO 32885
#define IDM_PROFILE 32886
#define IDM_BBS 32887
#define IDM_EXPRESS_NEXT 32889
#define IDM_UPWIZARD_SETTINGS 32890
#define IDM_EDITOR_SETTINGS 32891
#define IDM_ACCESS_POINTS_EASY 32894
#define IDM_ENCRYPT_SCRIPT 32896
