// Resource ids of Quilvex, with the numbers the program was designed with.
// Only #defines: the resource compiler reads this file too.

// String table
#define IDS_10003 10003
// The number in each IDS_ name repeats its value, so renumbering a string means changing both and
// every use of the name. Gaps are harmless to the resource compiler: it stores strings in blocks
// of sixteen and finds one by id / 16 + 1, so 10005 lies in block 626, which holds 10000 to 10015.
// LoadString returns 0 for an id that has no string.
#define IDS_10005 10005
#define IDS_10006 10006
#define IDS_10007 10007
#define IDS_10008 10008
#define IDS_10009 10009
// Same number as IDI_FORUM, which in turn is that of a document template. An MFC template loads
// its string (window title, document name, file filter and so on, separated by newlines) by its
// own resource id, so string, icon and template have to be renumbered together. Equal numbers do
// not clash, since icons and strings are separate resource types.
#define IDS_10010 10010
// The numbering jumps from 10010 to 10013; an id is looked up by value, so closing such gaps would
// only break the pairs that other headers form with these numbers.
#define IDS_10013 10013
// Also the value of ID_INDICATOR_AUTO. An MFC status bar loads a pane's first text from the string
// with the pane's id and sizes the pane to it, so this number must stay equal to the pane's.
#define IDS_10014 10014
#define IDS_10015 10015
// Paired with the pane ID_INDICATOR_CONNECT_TIME in the same way: the width of this string sets
// the room that pane gets. It is also the first id of string block 627 (10016 / 16 + 1).
#define IDS_10016 10016
#define IDS_10017 10017
#define IDS_10018 10018
#define IDS_10019 10019
#define IDS_10020 10020
#define IDS_10021 10021
#define IDS_10022 10022
#define IDS_10023 10023
#define IDS_10026 10026
#define IDS_10027 10027
#define IDS_10028 10028
// Shares its number with IDI_MAIL and so with that window's document template.
#define IDS_10029 10029
#define IDS_10030 10030
#define IDS_10031 10031
#define IDS_10032 10032
#define IDS_10033 10033
#define IDS_10034 10034
#define IDS_10035 10035
#define IDS_10036 10036
#define IDS_10037 10037
#define IDS_10038 10038
#define IDS_10039 10039
#define IDS_10040 10040
#define IDS_10041 10041
#define IDS_10054 10054
#define IDS_10055 10055
#define IDS_10056 10056
#define IDS_10057 10057
#define IDS_10058 10058
#define IDS_10060 10060
#define IDS_10061 10061
#define IDS_10062 10062
#define IDS_10065 10065
#define IDS_10066 10066
#define IDS_10067 10067
#define IDS_10068 10068
#define IDS_10069 10069
#define IDS_10070 10070
#define IDS_10071 10071
#define IDS_10072 10072
#define IDS_10073 10073
#define IDS_10074 10074
#define IDS_10075 10075
// Tied to IDI_HOME_PARTY; the room window has a separate number, 10087.
#define IDS_10076 10076
#define IDS_10077 10077
#define IDS_10078 10078
#define IDS_10079 10079
#define IDS_10080 10080
#define IDS_10081 10081
#define IDS_10082 10082
#define IDS_10083 10083
#define IDS_10085 10085
#define IDS_10086 10086
// The number of IDI_HOME_PARTY_ROOM.
#define IDS_10087 10087
// The number of IDI_KIOSA.
#define IDS_10090 10090
#define IDS_10092 10092
#define IDS_10093 10093
#define IDS_10098 10098
#define IDS_10099 10099
#define IDS_10100 10100
#define IDS_10101 10101
#define IDS_10102 10102
#define IDS_10103 10103
#define IDS_10104 10104
#define IDS_10105 10105
#define IDS_10107 10107
#define IDS_10108 10108
#define IDS_10115 10115
#define IDS_10116 10116
#define IDS_10117 10117
#define IDS_10118 10118
#define IDS_10119 10119
#define IDS_10120 10120
// The number of IDI_BILL.
#define IDS_10122 10122
#define IDS_10123 10123
#define IDS_10125 10125
#define IDS_10127 10127
#define IDS_10128 10128
#define IDS_10129 10129
#define IDS_10130 10130
#define IDS_10131 10131
#define IDS_10132 10132
// The number of IDI_WEEKLY_NEWS.
#define IDS_10135 10135
#define IDS_10136 10136
#define IDS_10137 10137
// The number of IDI_SELECTOR.
#define IDS_10138 10138
#define IDS_10139 10139
#define IDS_10140 10140
// The number of IDI_CLIPPING; IDI_CLIPPING_HOLDER has its own, 10146.
#define IDS_10141 10141
#define IDS_10142 10142
#define IDS_10143 10143
#define IDS_10144 10144
#define IDS_10145 10145
// The number of IDI_CLIPPING_HOLDER.
#define IDS_10146 10146
#define IDS_10147 10147
#define IDS_10148 10148
#define IDS_10149 10149
#define IDS_10150 10150
#define IDS_10151 10151
#define IDS_10152 10152
#define IDS_10153 10153
#define IDS_10154 10154
#define IDS_10155 10155
#define IDS_10156 10156
#define IDS_10157 10157
#define IDS_10158 10158
#define IDS_10159 10159
#define IDS_10162 10162
#define IDS_10163 10163
#define IDS_10164 10164
#define IDS_10165 10165
#define IDS_10166 10166
#define IDS_10167 10167
#define IDS_10168 10168
#define IDS_10169 10169
#define IDS_10170 10170
#define IDS_10171 10171
#define IDS_10172 10172
#define IDS_10173 10173
#define IDS_10174 10174
#define IDS_10175 10175
#define IDS_10176 10176
#define IDS_10177 10177
#define IDS_10178 10178
#define IDS_10179 10179
#define IDS_10180 10180
#define IDS_10181 10181
#define IDS_10182 10182
#define IDS_10183 10183
#define IDS_10184 10184
#define IDS_10185 10185
#define IDS_10186 10186
#define IDS_10187 10187
#define IDS_10188 10188
#define IDS_10189 10189
#define IDS_10190 10190
#define IDS_10191 10191
#define IDS_10192 10192
#define IDS_10193 10193
#define IDS_10196 10196
#define IDS_10197 10197
#define IDS_10198 10198
#define IDS_10199 10199
#define IDS_10200 10200
#define IDS_10201 10201
#define IDS_10202 10202
#define IDS_10206 10206
#define IDS_10208 10208
#define IDS_10209 10209
#define IDS_10210 10210
#define IDS_10211 10211
#define IDS_10212 10212
#define IDS_10213 10213
#define IDS_10214 10214
#define IDS_10215 10215
#define IDS_10216 10216
#define IDS_10217 10217
#define IDS_10218 10218
#define IDS_10219 10219
#define IDS_10220 10220
#define IDS_10221 10221
#define IDS_10223 10223
#define IDS_10224 10224
#define IDS_10225 10225
#define IDS_10226 10226
#define IDS_10227 10227
#define IDS_10228 10228
#define IDS_10229 10229
#define IDS_10230 10230
#define IDS_10231 10231
#define IDS_10232 10232
#define IDS_10233 10233
#define IDS_10234 10234
#define IDS_10235 10235
#define IDS_10236 10236
#define IDS_10237 10237
#define IDS_10238 10238
#define IDS_10239 10239
#define IDS_10240 10240
#define IDS_10241 10241
#define IDS_10242 10242
#define IDS_10243 10243
#define IDS_10244 10244
#define IDS_10245 10245
#define IDS_10246 10246
#define IDS_10248 10248
#define IDS_10249 10249
#define IDS_10250 10250
#define IDS_10251 10251
#define IDS_10252 10252
#define IDS_10253 10253
#define IDS_10254 10254
#define IDS_10255 10255
#define IDS_10256 10256
#define IDS_10257 10257
#define IDS_10258 10258
#define IDS_10259 10259
#define IDS_10260 10260
#define IDS_10261 10261
#define IDS_10262 10262
#define IDS_10263 10263
#define IDS_10264 10264
#define IDS_10265 10265
#define IDS_10266 10266
#define IDS_10267 10267
#define IDS_10277 10277
#define IDS_10278 10278
#define IDS_10279 10279
#define IDS_10280 10280
#define IDS_10281 10281
#define IDS_10282 10282
#define IDS_10283 10283
#define IDS_10284 10284
#define IDS_10286 10286
#define IDS_10287 10287
#define IDS_10288 10288
#define IDS_10289 10289
#define IDS_10292 10292
#define IDS_10297 10297
#define IDS_10298 10298
#define IDS_10299 10299
#define IDS_10300 10300
#define IDS_10301 10301
#define IDS_10302 10302
#define IDS_10303 10303
#define IDS_10309 10309
#define IDS_10312 10312
#define IDS_10313 10313
#define IDS_10314 10314
#define IDS_10315 10315
#define IDS_10316 10316
#define IDS_10317 10317
#define IDS_10318 10318
#define IDS_10319 10319
#define IDS_10320 10320
#define IDS_10321 10321
#define IDS_10322 10322
#define IDS_10323 10323
#define IDS_10324 10324
#define IDS_10325 10325
#define IDS_10326 10326
#define IDS_10327 10327
#define IDS_10328 10328
#define IDS_10329 10329
#define IDS_10330 10330
#define IDS_10331 10331
// The number of IDI_BBS; the themes use 10368.
#define IDS_10332 10332
#define IDS_10334 10334
#define IDS_10335 10335
#define IDS_10336 10336
#define IDS_10337 10337
#define IDS_10338 10338
#define IDS_10339 10339
#define IDS_10340 10340
#define IDS_10341 10341
#define IDS_10343 10343
#define IDS_10347 10347
// The number of IDI_PROFILE.
#define IDS_10348 10348
#define IDS_10349 10349
#define IDS_10350 10350
#define IDS_10351 10351
#define IDS_10353 10353
#define IDS_10354 10354
#define IDS_10355 10355
#define IDS_10356 10356
#define IDS_10357 10357
#define IDS_10358 10358
#define IDS_10359 10359
#define IDS_10360 10360
#define IDS_10361 10361
#define IDS_10362 10362
#define IDS_10363 10363
#define IDS_10364 10364
#define IDS_10365 10365
#define IDS_10366 10366
#define IDS_10367 10367
// The number of IDI_BBS_THEME.
#define IDS_10368 10368
#define IDS_10369 10369
#define IDS_10370 10370
#define IDS_10371 10371
#define IDS_10372 10372
#define IDS_10373 10373
#define IDS_10374 10374
#define IDS_10375 10375
#define IDS_10377 10377
#define IDS_10378 10378
#define IDS_10379 10379
#define IDS_10380 10380
#define IDS_10381 10381
#define IDS_10382 10382
#define IDS_10383 10383
#define IDS_10384 10384
#define IDS_10385 10385
#define IDS_10386 10386
#define IDS_10387 10387
#define IDS_10388 10388
#define IDS_10389 10389
#define IDS_10390 10390
#define IDS_10391 10391
#define IDS_10392 10392
#define IDS_10393 10393
#define IDS_10394 10394
#define IDS_10395 10395
#define IDS_10396 10396
#define IDS_10399 10399
#define IDS_10400 10400
#define IDS_10401 10401
#define IDS_10402 10402
#define IDS_10405 10405
#define IDS_10406 10406
#define IDS_10407 10407
#define IDS_10408 10408
#define IDS_10409 10409
#define IDS_10410 10410
#define IDS_10411 10411
#define IDS_10412 10412
#define IDS_10413 10413
#define IDS_10414 10414
#define IDS_10415 10415
#define IDS_10416 10416
#define IDS_10417 10417
#define IDS_10418 10418
#define IDS_10422 10422
#define IDS_10423 10423
#define IDS_10424 10424
#define IDS_10425 10425
#define IDS_10426 10426
#define IDS_10427 10427
#define IDS_10428 10428
#define IDS_10429 10429
#define IDS_10430 10430
#define IDS_10431 10431
#define IDS_10432 10432
#define IDS_10433 10433
#define IDS_10434 10434
#define IDS_10435 10435
#define IDS_10436 10436
#define IDS_10437 10437
#define IDS_10438 10438
#define IDS_10439 10439
#define IDS_10440 10440
#define IDS_10441 10441
#define IDS_10442 10442
#define IDS_10443 10443
#define IDS_10445 10445
#define IDS_10446 10446
#define IDS_10447 10447
#define IDS_10448 10448
#define IDS_10450 10450
#define IDS_10451 10451
#define IDS_10452 10452
#define IDS_10453 10453
#define IDS_10454 10454
#define IDS_10455 10455
#define IDS_10456 10456
#define IDS_10457 10457
// 61703 is 0xF107, far from the other strings: it falls in the range from 0xE000 up that MFC
// reserves for itself, directly after AFX_IDP_FAILED_TO_START_PRINT (0xF106). A new string of the
// program should not be numbered on from here.
#define IDS_61703 61703

// The class library's data-exchange prompts.
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
// MFC fills the lower and upper limits into this text as %1 and %2, so a translated string has to
// keep both placeholders.
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
// Takes one placeholder, %1, for the greatest number of characters allowed.
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115
// In MFC a BYTE field is read as a wider number first and then checked, so 256 brings up this
// prompt instead of wrapping round to 0.
#define AFX_IDP_PARSE_BYTE 0xF116
#define AFX_IDP_PARSE_UINT 0xF117

// The class library's document prompts.
#define AFX_IDP_ASK_TO_SAVE 0xF10D
// MFC passes this and the save prompt below as the fallback text, shown when the exception gives
// no more exact cause.
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF101
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF102
// Shown by MFC's view when the print job cannot be started, before any page is printed.
#define AFX_IDP_FAILED_TO_START_PRINT 0xF106

// The class library's prompt of the message pane when nothing else is shown.
#define AFX_IDS_IDLEMESSAGE 0xE001

// The class library's key-indicator panes of a status bar.
#define ID_INDICATOR_EXT 0xE700
// These ids serve twice: as the pane's command id, through which MFC's frame updates the Caps Lock
// state, and as the id of the string that holds the pane's text.
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705
// 0xE706 is 59142, and the program's own panes go on directly from there: ID_INDICATOR_ONLINE is
// 59143 and the message editor's panes start at 59144. Another pane numbered 0xE707 would collide
// with the first of them.
#define ID_INDICATOR_KANA 0xE706

#include "mainframe_ids.h"
#include "appdialogs_ids.h"
#include "tapi_ids.h"
#include "terminal_ids.h"
#include "access_ids.h"
#include "store_ids.h"
#include "browser_ids.h"
#include "search_ids.h"
#include "articledlgs_ids.h"
#include "browsersettings_ids.h"
#include "editorkeys_ids.h"
#include "mesedit_ids.h"
#include "externaleditor_ids.h"
#include "initialwalk_ids.h"
#include "roomdownload_ids.h"
#include "attach_ids.h"
#include "wizardsettings_ids.h"
#include "upwizard_ids.h"
#include "newread_ids.h"
#include "libdownload_ids.h"
#include "forumoptions_ids.h"
#include "selector_ids.h"
#include "iconwindow_ids.h"
#include "mail_ids.h"
#include "areaselectors_ids.h"
#include "boards_ids.h"
#include "homeparty_ids.h"
#include "accesssetup_ids.h"
#include "mailwindow_ids.h"
#include "mailoptions_ids.h"
#include "kiosa_ids.h"
