#pragma once
// The matcher of the string search: a search string compiled once into positions of up to four
// acceptable byte sequences (code page 932), then matched against article texts and file ranges.
#include "platform/base/CFile.h"
#include "platform/base/Types.h"
#include <cstdint>
#include <memory>

// One row of the width table: a half-width character (two bytes for a voiced kana) and its
// full-width form.
struct HalfFullWidthPair {
    const char* half;
    const char* full;
};
inline constexpr int kHalfFullWidthRows = 184;
// Voiced kana stand before the plain ones, so that a lookup in row order finds ｶﾞ before ｶ.
extern const HalfFullWidthPair HalfFullWidthTable[kHalfFullWidthRows];

class CSearchPattern {
public:
    static constexpr int kMaxPositions = 80;
    // Two terminating zero bytes follow the chunk.
    static constexpr UINT kChunkBytes = 32768;
    static constexpr UINT kChunkBufferBytes = kChunkBytes + 2;

    // The alternatives of one position, compared with the text 16 bits at a time (first byte in the
    // low half): a match is word & mask == value. Sorted by value, largest first; empty slots
    // (value 0, mask 0) come last.
    struct Position {
        WORD value[4];
        WORD mask[4];
    };

    CSearchPattern();
    virtual ~CSearchPattern();
    CSearchPattern(const CSearchPattern&) = delete;
    CSearchPattern& operator=(const CSearchPattern&) = delete;

    // FALSE when nothing is left to search for, or when the string needs more than 80 positions.
    BOOL Compile(const char* text, BOOL caseSensitive, BOOL widthSensitive, BOOL ignoreBlanks);
    BOOL Match(const char* text) const;
    // The same for a text of length bytes, without a zero byte, that a zero byte follows.
    BOOL Match(const char* text, size_t length) const;
    // Searches bytes start .. start + length - 1 of the file in overlapping chunks that begin at a
    // line feed.
    BOOL SearchFileRange(CFile* file, DWORD start, DWORD length);

    int GetPositionCount() const { return m_nPositionCount; }
    const Position& GetPosition(int index) const { return m_positions[index]; }

    // The anchor: bytes that every match holds as they stand (the characters of positions with
    // one alternative each); a text without them needs no matching. Empty when no position has
    // one alternative.
    int GetAnchorLength() const { return m_nAnchorLength; }
    // The first place of the anchor in [p, end), or end.
    const BYTE* FindAnchor(const BYTE* p, const BYTE* end) const;

private:
    // The first character of a match lies at a character start whose byte begins one of the first
    // position's alternatives: the text between is passed over without comparing it.
    void NoteFirstBytes();
    const BYTE* SkipToCandidate(const BYTE* p, const BYTE* end) const;
    const BYTE* FindFirstByte(const BYTE* q, const BYTE* end) const;
    void NoteAnchor();

    Position m_positions[kMaxPositions] = {};
    bool m_firstBytes[256] = {};
    int m_nFirstByteCount = 0;
    BYTE m_firstByte = 0;            // the one first byte when there is one
    uint64_t m_firstByteWords[4] = {}; // each first byte in all eight bytes, while they are four at most
    int m_nPositionCount = 0;
    static constexpr int kMaxAnchorBytes = 16;
    BYTE m_anchor[kMaxAnchorBytes] = {};
    int m_nAnchorLength = 0;
    int m_nAnchorKey = 0; // the anchor byte looked for first: the one likely to be rarest
    std::unique_ptr<BYTE[]> m_pChunkBuffer; // taken at the first file search
    BOOL m_bIgnoreBlanks = FALSE;
};
