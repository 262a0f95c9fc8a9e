#pragma once
// One compiled resource: its type, its name (an ordinal id, or a string name) and its bytes in
// the Win32 binary layout.
#include <cstdint>
#include <string>
#include <vector>

// Resource types by their Win32 ordinals (RT_*; DLGINIT and TOOLBAR are the class library's).
constexpr std::uint16_t kRcTypeCursor = 1;
constexpr std::uint16_t kRcTypeBitmap = 2;
constexpr std::uint16_t kRcTypeIcon = 3;
constexpr std::uint16_t kRcTypeMenu = 4;
constexpr std::uint16_t kRcTypeDialog = 5;
constexpr std::uint16_t kRcTypeString = 6;
constexpr std::uint16_t kRcTypeAccelerator = 9;
constexpr std::uint16_t kRcTypeGroupCursor = 12;
constexpr std::uint16_t kRcTypeGroupIcon = 14;
constexpr std::uint16_t kRcTypeDlgInit = 240;
constexpr std::uint16_t kRcTypeToolbar = 241;

struct RcResource {
    std::uint16_t type = 0;
    std::uint32_t id = 0; // the ordinal; 0 when the resource has a string name
    std::string name;     // a string name, upper case, in code page 932; empty for an ordinal
    std::vector<std::uint8_t> data;
};
