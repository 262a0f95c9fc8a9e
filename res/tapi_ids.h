// Resource ids of the TAPI modem dialogs.
// Included by resource.h; only #defines.
