#pragma once
// MENU statements, stored as Win32 menu templates: a header of two zero WORDs, then the items of
// each level in order, a popup as its flags (MF_POPUP among them) and text followed by its own
// items, a command as its flags, id and text; the last item of every level carries MF_END.
#include "platform/rc/RcReader.h"
#include <cstdint>
#include <vector>

// Reads from after "name MENU" to the END of the menu.
std::vector<std::uint8_t> RcReadMenu(RcReader& reader);
