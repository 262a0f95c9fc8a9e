#include "core/LineFeeds.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void FindLineFeeds(const char* text, size_t length, std::vector<DWORD>& feeds, DWORD base)
{
    size_t i = 0;
#if defined(__SSE2__)
    // 64 bytes a step: lines of a mail are shorter than that, so most steps find a feed or two.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const auto feedsIn16 = [&](size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        return uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed))));
    };
    for (; i + 64 <= length; i += 64) {
        uint64_t mask = feedsIn16(i) | feedsIn16(i + 16) << 16 | feedsIn16(i + 32) << 32 | feedsIn16(i + 48) << 48;
        for (; mask; mask &= mask - 1)
            feeds.push_back(base + DWORD(i + size_t(std::countr_zero(mask))));
    }
#endif
    for (const char* at; i < length && (at = static_cast<const char*>(std::memchr(text + i, '\n', length - i)));
         i = size_t(at - text) + 1)
        feeds.push_back(base + DWORD(at - text));
}
