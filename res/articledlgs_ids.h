// Resource ids of the article dialogs of the title windows (250, 251, 257, 283) and the one-key settings (261).
// Included by resource.h; only #defines.
