// Resource ids of the group-forum, home-party, BBS and clipping selectors: their forms and dialogs.
// Included by resource.h; only #defines.
