// Resource ids of the message store: automatic deletion, the selector and the small store dialogs.
// Included by resource.h; only #defines.
