// Resource ids of the application's own dialogs: start-up, user information, sounds, passwords.
// Included by resource.h; only #defines.
