#pragma once
// Keyboard input from Qt as the window system's key codes.
#include "platform/base/Types.h"

// The virtual-key code of a Qt key, 0 when the key has none (its text then arrives as characters).
UINT VirtualKeyOfQtKey(int qtKey);
// The Qt key of a virtual-key code (the first Qt key that gives it), 0 for none: how a test types
// a named key to a widget.
int QtKeyOfVirtualKey(UINT vk);
