// Resource ids of the announcement download dialog (156) and the handle dialogs (287, 288).
// Included by resource.h; only #defines.
