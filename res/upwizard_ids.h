// Resource ids of the upload wizards' pages (140, 141, 145) and the board wizard.
// Included by resource.h; only #defines.
