// Resource ids of the first-start walk's dialogs (176, 124).
// Included by resource.h; only #defines.
