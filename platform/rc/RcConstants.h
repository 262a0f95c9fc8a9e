#pragma once
// The Win32 constants that resource scripts name without defining them: window, dialog and
// control styles, virtual keys, the standard dialog command ids and the class library's
// IDC_STATIC. A #define of the same name in a script or header wins over this table.
#include <cstdint>
#include <optional>
#include <string>

std::optional<std::uint32_t> RcBuiltInConstant(const std::string& name);
