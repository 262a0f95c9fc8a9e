#pragma once
// The reversible scrambler of stored passwords and user IDs: any text becomes two printable
// characters a byte and back, so SETTING.DAT and the area lists do not show them at a glance.
#include "platform/base/CString.h"

// Two characters per byte, drawn from fixed tables that hold blanks but never "=", CR, LF or
// ^Z: the result may stand in a key=value line, and may begin or end with a blank.
CString ScrambleString(const CString& plain);
// The inverse; a last unpaired character is ignored.
CString UnscrambleString(const CString& scrambled);
