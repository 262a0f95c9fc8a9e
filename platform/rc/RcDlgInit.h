#pragma once
// DLGINIT statements: the class library's dialog-initialisation data, entries of
// {WORD control id, WORD message, DWORD length, data} ended by a WORD 0. The data are ANSI
// (code page 932) bytes.
//
// Two forms of an entry, which may be mixed:
//   id, message, length, 0, data...   as the class library's resource editor writes it: the
//                                     length as two WORDs, then WORDs and raw strings (no
//                                     terminator added) that make exactly length bytes, with
//                                     or without commas between them;
//   id, message, "text"               the text in code page 932 with its terminating zero.
// A final 0 before END may be written or left out.
#include "platform/rc/RcReader.h"
#include <cstdint>
#include <vector>

// Reads from after "name DLGINIT" to the END of the data.
std::vector<std::uint8_t> RcReadDlgInit(RcReader& reader);
