// Resource ids of access points, access methods, reservations and the login script.
// Included by resource.h; only #defines.
