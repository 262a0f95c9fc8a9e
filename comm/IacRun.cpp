#include "comm/IacRun.h"

#include <array>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QVX_IAC_BLOCKS 1
#endif

namespace {

// For each set of kept bytes of eight: their indexes first, then 0x80 (a zero byte).
struct Shuffles {
    std::array<std::array<uint8_t, 8>, 256> order{};
    std::array<uint8_t, 256> kept{};
};

constexpr Shuffles MakeShuffles()
{
    Shuffles shuffles;
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned count = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            if ((mask >> bit) & 1u)
                shuffles.order[mask][count++] = uint8_t(bit);
        shuffles.kept[mask] = uint8_t(count);
        for (; count < 8; ++count)
            shuffles.order[mask][count] = 0x80;
    }
    return shuffles;
}

constexpr Shuffles kShuffles = MakeShuffles();

constexpr uint64_t kEvenBits = 0x5555555555555555ull;
constexpr uint64_t kOddBits = ~kEvenBits;

// The first IAC of each pair among 64 bytes whose IACs are at the bits of iacs; iacSeen: the
// byte before was the first of a pair. A run of IACs pairs off from its start, so its first
// bytes are those of the start's parity: adding a run's start bit clears the run.
struct Pairing {
    uint64_t first = 0;    // dropped
    uint64_t command = 0;  // bytes after an unpaired IAC: commands
};

constexpr Pairing PairIacs(uint64_t iacs, uint64_t iacSeen)
{
    const uint64_t starts = iacs & ~((iacs << 1) | iacSeen);
    const uint64_t evenRuns = iacs & ~(iacs + (starts & kEvenBits));
    const uint64_t oddRuns = iacs & ~(iacs + (starts & kOddBits) + iacSeen);
    Pairing pairing;
    pairing.first = (evenRuns & kEvenBits) | (oddRuns & kOddBits);
    pairing.command = ((pairing.first << 1) | iacSeen) & ~iacs;
    return pairing;
}

#ifdef QVX_IAC_BLOCKS
__attribute__((target("ssse3"))) uint64_t IacMask(const BYTE* in)
{
    const __m128i iac = _mm_set1_epi8(char(0xFF));
    uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * part));
        mask |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, iac)))) << (16 * part);
    }
    return mask;
}

__attribute__((target("ssse3"))) int UndoubleWithShuffles(const BYTE* in, int n, BYTE* out,
                                                          int* produced, bool* iacSeen)
{
    uint64_t seen = *iacSeen ? 1u : 0u;
    int count = *produced;
    int i = 0;
    for (; i + 64 <= n; i += 64) {
        const Pairing pairing = PairIacs(IacMask(in + i), seen);
        if (pairing.command)
            break;
        const uint64_t keep = ~pairing.first;
        for (int part = 0; part < 8; ++part) {
            const unsigned lane = unsigned(keep >> (8 * part)) & 0xFF;
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i + 8 * part));
            const __m128i order =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kShuffles.order[lane].data()));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + count), _mm_shuffle_epi8(bytes, order));
            count += kShuffles.kept[lane];
        }
        seen = pairing.first >> 63;
    }
    *produced = count;
    *iacSeen = seen != 0;
    return i;
}

bool HasShuffles()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

} // namespace

int UndoubleIacBlocks(const BYTE* in, int n, BYTE* out, int* produced, bool* iacSeen)
{
#ifdef QVX_IAC_BLOCKS
    if (HasShuffles())
        return UndoubleWithShuffles(in, n, out, produced, iacSeen);
#else
    (void)in, (void)n, (void)out, (void)produced, (void)iacSeen;
#endif
    return 0;
}
