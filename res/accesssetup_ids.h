// Resource ids of the access set-up: methods, points, groups, restrictions, the walk list, the timer and the error log.
// Included by resource.h; only #defines.

// The access-restriction patterns: made, renamed, deleted and edited in place.
#define IDD_RESTRICTION 209
#define IDC_RESTRICTION_PATTERN 518
#define IDC_RESTRICTION_ADD 390
#define IDC_RESTRICTION_DELETE 389
#define IDC_RESTRICTION_RENAME 528
#define IDC_RESTRICTION_METHOD 532
#define IDC_RESTRICTION_WEEK 534
#define IDC_RESTRICTION_DATE 533
#define IDC_RESTRICTION_INTERVAL 1071
#define IDC_RESTRICTION_LEGEND 541
// The name of a restriction pattern.
#define IDD_RESTRICT_NAME 213
#define IDC_RESTRICT_NAME_EDIT 264
// The walk options: per-ID fast login and option change, the bill walk and storage, the reads.
#define IDD_WALK_OPTIONS 169
#define IDC_WALKOPT_IDLIST 569
#define IDC_WALKOPT_KEEPLATEST 571
#define IDC_WALKOPT_READDAILY 572
#define IDC_WALKOPT_MODE0 374
#define IDC_WALKOPT_MODE1 375
#define IDC_WALKOPT_MODE2 376
#define IDC_WALKOPT_INTERVAL 377
#define IDC_WALKOPT_RESTRICTION 537
#define IDC_WALKOPT_RESTRICTION_SET 538
#define IDC_WALKOPT_DATESHIFT 454
#define IDC_WALKOPT_SEARCH 455
#define IDC_WALKOPT_SCAN 456
#define IDC_WALKOPT_COMMENTS 1079
#define IDC_WALKOPT_BOARD 1176
#define IDC_WALKOPT_RENEWAL 1229
#define IDC_WALKOPT_ID1 896
#define IDC_WALKOPT_ID2 897
#define IDC_WALKOPT_ID3 898
#define IDC_WALKOPT_NOSET1 339
#define IDC_WALKOPT_NOSET2 340
#define IDC_WALKOPT_NOSET3 341
#define IDC_WALKOPT_OPTIONS1 598
#define IDC_WALKOPT_OPTIONS2 599
#define IDC_WALKOPT_OPTIONS3 600
// The walk list: every walked entry with its mode, interval, pattern and hold state.
#define IDD_WALK_LIST 192
#define IDC_WALKLIST_LIST 237
#define IDC_WALKLIST_MODE0 374
#define IDC_WALKLIST_MODE1 375
#define IDC_WALKLIST_MODE2 376
#define IDC_WALKLIST_INTERVAL 377
#define IDC_WALKLIST_RESTRICTION 537
#define IDC_WALKLIST_RESTRICTION_SET 538
#define IDC_WALKLIST_HOLD_ACCESS 543
#define IDC_WALKLIST_HOLD_TIMER 544
#define IDC_WALKLIST_HOLD_UNTIL 566
#define IDC_WALKLIST_RELEASE 545
#define IDC_WALKLIST_RESET 872
#define IDC_WALKLIST_NAME 447
#define IDC_WALKLIST_LASTWALK 448
// The autopilots' error log, its end shown.
#define IDD_ERROR_LOG 295
#define IDC_ERRORLOG_TEXT 221
#define IDC_ERRORLOG_CLEAR 926
// The timer: what a timed access does, its times, the free-disk minimum, the group and the IDs.
#define IDD_TIMER 214
#define IDC_TIMER_MAIL 356
#define IDC_TIMER_RESERVATIONS 292
#define IDC_TIMER_WALK 293
#define IDC_TIMER_CLEARNEW 460
#define IDC_TIMER_EVERYDAY 553
#define IDC_TIMER_TIMES 1036
#define IDC_TIMER_FREEMIN 1092
#define IDC_TIMER_FREETEXT 1094
#define IDC_TIMER_GROUP 401
#define IDC_TIMER_IDS 312
// The name of an access-point group.
#define IDD_AP_GROUP_NAME 355
#define IDC_AP_GROUP_NAME_EDIT 264
// The first page of the initial walk: the group and the ID of the first call.
#define IDD_INITIAL_WALK1 168
#define IDC_INITIALWALK1_GROUP 401
#define IDC_INITIALWALK1_ID 312
// Dialing by hand: the group and one ID, or dial only.
#define IDD_DIAL 182
#define IDC_DIAL_GROUP 401
#define IDC_DIAL_ID 312
// Starting an access by hand: what it does, the group, the IDs, the charges and the free space.
#define IDD_ACCESS 150
#define IDC_ACCESS_WALK 293
#define IDC_ACCESS_RESERVATIONS 292
#define IDC_ACCESS_HANGUP 294
#define IDC_ACCESS_MAIL 356
#define IDC_ACCESS_CLEARNEW 460
#define IDC_ACCESS_THRESHOLD 1093
#define IDC_ACCESS_FREETEXT 1094
#define IDC_ACCESS_GROUP 401
#define IDC_ACCESS_IDS 312
#define IDC_ACCESS_COUNT 584
#define IDC_ACCESS_MINUTES 581
#define IDC_ACCESS_CHARGE 582
#define IDC_ACCESS_FORECAST_COUNT 586
#define IDC_ACCESS_FORECAST_MINUTES 585
#define IDC_ACCESS_FORECAST_CHARGE 583
#define IDC_ACCESS_RESERVE_LIST 295
#define IDC_ACCESS_WALK_LIST 370
