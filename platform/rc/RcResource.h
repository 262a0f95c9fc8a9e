#pragma once
// One compiled resource: its type and ordinal id, and its bytes in the Win32 binary layout.
#include <cstdint>
#include <vector>

constexpr std::uint16_t kRcTypeString = 6; // RT_STRING

struct RcResource {
    std::uint16_t type = 0;
    std::uint32_t id = 0;
    std::vector<std::uint8_t> data;
};
