// Resource ids of the mail window: its dialogs.
// Included by resource.h; only #defines.
