// Resource ids of the wizard settings dialogs (342, 345).
// Included by resource.h; only #defines.
