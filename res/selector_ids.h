// Resource ids of the forum selector: its form and dialogs.
// Included by resource.h; only #defines.
