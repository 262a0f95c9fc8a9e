// Resource ids of the library download dialog (148).
// Included by resource.h; only #defines.
