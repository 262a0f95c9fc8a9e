// Resource ids of the attachment and library upload dialogs (369, 336, 199).
// Included by resource.h; only #defines.
#define IDD_ATTACHMENT 369
#define IDD_LIBUPLOAD 199
