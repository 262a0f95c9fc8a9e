// Resource ids of the icon command window and the icons of the areas.
// Included by resource.h; only #defines.
