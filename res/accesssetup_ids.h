// Resource ids of the access set-up: methods, points, groups, restrictions, the walk list, the timer and the error log.
// Included by resource.h; only #defines.
