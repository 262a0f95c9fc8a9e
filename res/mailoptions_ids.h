// Resource ids of the mail options, Who's Who and the address book: its dialogs.
// Included by resource.h; only #defines.
