// Resource ids of the mail options, Who's Who and the address book: its dialogs.
// Included by resource.h; only #defines.
#define IDS_162 162
#define IDS_163 163
#define IDD_MAILOPTIONS 312
#define IDD_MAILSYSTEMCHOICE 384
#define IDD_WHOSWHO 321
#define IDD_WHOMEMBER 322
#define IDD_PROFILEREADRESERVE 327
#define IDD_WHOFILEIO 328
#define IDD_WHOFILEFORMAT 330
#define IDD_ADDRESSGROUPIMPORT 338
#define IDD_KIOSAGUESTIMPORT 380
#define IDD_ADDRESSBOOK 296
#define IDD_ADDRESSBOOKADD 297
#define IDD_ADDRESSGROUPRENAME 299
