#pragma once
// ACCELERATORS statements, stored as Win32 accelerator tables: one 8-byte entry a key (flags,
// key, command id, a zero WORD), the last entry's flags with 0x80.
#include "platform/rc/RcReader.h"
#include <cstdint>
#include <vector>

// Reads from after "name ACCELERATORS" to the END of the table.
std::vector<std::uint8_t> RcReadAccelerators(RcReader& reader);
