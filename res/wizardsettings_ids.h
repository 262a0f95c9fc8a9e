// Resource ids of the wizard settings dialogs (342, 345).
// Included by resource.h; only #defines.
#define IDD_UPWIZARDSETTINGS 342
#define IDD_RESTITLECHOICE 345
#define IDD_ADDSPECIFICSETTING 344
