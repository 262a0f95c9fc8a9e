#include "core/LineFeeds.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// A block's feeds go into a buffer on the stack and then into the vector at once: a capacity check
// per feed cost more than the look for the feeds.
constexpr size_t kBlockBytes = 2048;

// Bit n set: at[n] is the byte, for n < 64.
[[gnu::always_inline]] inline uint64_t MaskOf(const char* at, __m128i byte)
{
    const auto in16 = [&](int k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * k));
        return uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, byte))));
    };
    return in16(0) | in16(1) << 16 | in16(2) << 32 | in16(3) << 48;
}
#endif

template <bool kLeads>
void Scan(const char* text, size_t length, std::vector<DWORD>& feeds, DWORD base, bool lineStart, char lead,
          std::vector<int>* leadLines)
{
    size_t i = 0;
#if defined(__SSE2__)
    // 64 bytes a step: lines of a mail are about that long, so most steps find a feed or none.
    if (length >= 64) {
        if (kLeads && lineStart && text[0] == lead)
            leadLines->push_back(int(feeds.size()));
        lineStart = false; // from here on the feed before a line notes it
        const __m128i lineFeed = _mm_set1_epi8('\n');
        DWORD buffer[kBlockBytes];
        while (i + 64 <= length) {
            const size_t blockEnd = i + std::min(kBlockBytes, (length - i) / 64 * 64);
            DWORD* out = buffer;
            for (; i < blockEnd; i += 64)
                for (uint64_t mask = MaskOf(text + i, lineFeed); mask; mask &= mask - 1)
                    *out++ = base + DWORD(i + size_t(std::countr_zero(mask)));
            if constexpr (kLeads) {
                // The lines that the block's feeds begin, while its bytes are in the cache.
                for (const DWORD* feed = buffer; feed < out; ++feed)
                    if (const size_t next = *feed - base + 1; next < length && text[next] == lead)
                        leadLines->push_back(int(feeds.size() + size_t(feed - buffer) + 1));
            }
            feeds.insert(feeds.end(), buffer, out);
        }
    }
#endif
    if constexpr (kLeads) {
        for (; i < length; ++i) {
            if (lineStart && text[i] == lead)
                leadLines->push_back(int(feeds.size()));
            lineStart = text[i] == '\n';
            if (lineStart)
                feeds.push_back(base + DWORD(i));
        }
    } else {
        (void)lineStart;
        (void)lead;
        (void)leadLines;
        for (const char* at; i < length && (at = static_cast<const char*>(std::memchr(text + i, '\n', length - i)));
             i = size_t(at - text) + 1)
            feeds.push_back(base + DWORD(at - text));
    }
}

} // namespace

void FindLineFeeds(const char* text, size_t length, std::vector<DWORD>& feeds, DWORD base)
{
    Scan<false>(text, length, feeds, base, false, '\0', nullptr);
}

void FindLineFeedsAndLeads(const char* text, size_t length, std::vector<DWORD>& feeds, DWORD base, bool lineStart,
                           char lead, std::vector<int>& leadLines)
{
    Scan<true>(text, length, feeds, base, lineStart, lead, &leadLines);
}
