#pragma once
// Keyboard input from Qt as the window system's key codes.
#include "platform/base/Types.h"

// The virtual-key code of a Qt key, 0 when the key has none (its text then arrives as characters).
UINT VirtualKeyOfQtKey(int qtKey);
