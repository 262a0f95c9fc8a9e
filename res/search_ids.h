// Resource ids of the string search: dialog 252 and the progress box 253.
// Included by resource.h; only #defines.
