// Resource ids of the main frame: its menu, accelerators, toolbar and the dialogs it opens.
// Included by resource.h; only #defines.
