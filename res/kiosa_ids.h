// Resource ids of the group forums: its dialogs.
// Included by resource.h; only #defines.
