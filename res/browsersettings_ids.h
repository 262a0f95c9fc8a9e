// Resource ids of the window colours and fonts (242, 246) and the browser settings (225, 309).
// Included by resource.h; only #defines.
