// Resource ids of the mail dialogs.
// Included by resource.h; only #defines.
