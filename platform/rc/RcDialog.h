#pragma once
// DIALOG statements, stored as standard dialog templates (DLGTEMPLATE): the header with its
// menu, class and title fields, the point size and face when DS_SETFONT is set, then each item
// (DLGITEMTEMPLATE) on a 4-byte boundary with its class, title and an empty creation-data count.
// Code walks these templates in memory to replace their font, so extended templates (DIALOGEX)
// are refused.
#include "platform/rc/RcReader.h"
#include <cstdint>
#include <vector>

// Reads from after "name DIALOG" to the END of the controls.
std::vector<std::uint8_t> RcReadDialog(RcReader& reader);
