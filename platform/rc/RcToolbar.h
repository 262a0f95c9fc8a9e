#pragma once
// TOOLBAR statements, stored as the class library's toolbar resource: version 1, the button
// width and height, the count of items and their command ids, 0 for a separator.
#include "platform/rc/RcReader.h"
#include <cstdint>
#include <vector>

// Reads from after "name TOOLBAR" to the END of the buttons.
std::vector<std::uint8_t> RcReadToolbar(RcReader& reader);
