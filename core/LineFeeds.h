#pragma once
// The places of every line feed in a block of text, found many bytes at a time: a text of many
// short lines costs a call per line when each is looked for alone.
#include "platform/base/Types.h"
#include <cstddef>
#include <vector>

// Appends the offset of every LF (0x0A) in text[0..length), plus base, to feeds, in order.
void FindLineFeeds(const char* text, size_t length, std::vector<DWORD>& feeds, DWORD base = 0);

// The same, and in the same pass appends to leadLines the number of every line that begins in the
// text with the byte lead, a line's number being the count of feeds before it (in feeds, those
// there before the call included). The text's first byte begins a line when lineStart says so.
void FindLineFeedsAndLeads(const char* text, size_t length, std::vector<DWORD>& feeds, DWORD base, bool lineStart,
                           char lead, std::vector<int>& leadLines);
