// Resource ids of the terminal's bars and dialogs.
// Included by resource.h; only #defines.
