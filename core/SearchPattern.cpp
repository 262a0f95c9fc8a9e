#include "core/SearchPattern.h"

#include "platform/base/Exceptions.h"
#include "platform/base/Mbcs.h"
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

const HalfFullWidthPair HalfFullWidthTable[kHalfFullWidthRows] = {
    // blank
    {" ", "　"},
    // printable ASCII
    {"!", "！"},
    {"\"", "”"},
    {"#", "＃"},
    {"$", "＄"},
    {"%", "％"},
    {"&", "＆"},
    {"'", "’"},
    {"(", "（"},
    {")", "）"},
    {"*", "＊"},
    {"+", "＋"},
    {",", "，"},
    {"-", "－"},
    {".", "．"},
    {"/", "／"},
    {"0", "０"},
    {"1", "１"},
    {"2", "２"},
    {"3", "３"},
    {"4", "４"},
    {"5", "５"},
    {"6", "６"},
    {"7", "７"},
    {"8", "８"},
    {"9", "９"},
    {":", "："},
    {";", "；"},
    {"<", "＜"},
    {"=", "＝"},
    {">", "＞"},
    {"?", "？"},
    {"@", "＠"},
    {"A", "Ａ"},
    {"B", "Ｂ"},
    {"C", "Ｃ"},
    {"D", "Ｄ"},
    {"E", "Ｅ"},
    {"F", "Ｆ"},
    {"G", "Ｇ"},
    {"H", "Ｈ"},
    {"I", "Ｉ"},
    {"J", "Ｊ"},
    {"K", "Ｋ"},
    {"L", "Ｌ"},
    {"M", "Ｍ"},
    {"N", "Ｎ"},
    {"O", "Ｏ"},
    {"P", "Ｐ"},
    {"Q", "Ｑ"},
    {"R", "Ｒ"},
    {"S", "Ｓ"},
    {"T", "Ｔ"},
    {"U", "Ｕ"},
    {"V", "Ｖ"},
    {"W", "Ｗ"},
    {"X", "Ｘ"},
    {"Y", "Ｙ"},
    {"Z", "Ｚ"},
    {"[", "［"},
    {"\\", "￥"},
    {"]", "］"},
    {"^", "＾"},
    {"_", "＿"},
    {"`", "｀"},
    {"a", "ａ"},
    {"b", "ｂ"},
    {"c", "ｃ"},
    {"d", "ｄ"},
    {"e", "ｅ"},
    {"f", "ｆ"},
    {"g", "ｇ"},
    {"h", "ｈ"},
    {"i", "ｉ"},
    {"j", "ｊ"},
    {"k", "ｋ"},
    {"l", "ｌ"},
    {"m", "ｍ"},
    {"n", "ｎ"},
    {"o", "ｏ"},
    {"p", "ｐ"},
    {"q", "ｑ"},
    {"r", "ｒ"},
    {"s", "ｓ"},
    {"t", "ｔ"},
    {"u", "ｕ"},
    {"v", "ｖ"},
    {"w", "ｗ"},
    {"x", "ｘ"},
    {"y", "ｙ"},
    {"z", "ｚ"},
    {"{", "｛"},
    {"|", "｜"},
    {"}", "｝"},
    {"~", "￣"},
    {"｡", "。"},
    {"｢", "「"},
    {"｣", "」"},
    {"､", "、"},
    {"･", "・"},
    {"ｦ", "ヲ"},
    {"ｧ", "ァ"},
    {"ｨ", "ィ"},
    {"ｩ", "ゥ"},
    {"ｪ", "ェ"},
    {"ｫ", "ォ"},
    {"ｬ", "ャ"},
    {"ｭ", "ュ"},
    {"ｮ", "ョ"},
    {"ｯ", "ッ"},
    {"ｰ", "ー"},
    // voiced kana, before the plain ones
    {"ｶﾞ", "ガ"},
    {"ｷﾞ", "ギ"},
    {"ｸﾞ", "グ"},
    {"ｹﾞ", "ゲ"},
    {"ｺﾞ", "ゴ"},
    {"ｻﾞ", "ザ"},
    {"ｼﾞ", "ジ"},
    {"ｽﾞ", "ズ"},
    {"ｾﾞ", "ゼ"},
    {"ｿﾞ", "ゾ"},
    {"ﾀﾞ", "ダ"},
    {"ﾁﾞ", "ヂ"},
    {"ﾂﾞ", "ヅ"},
    {"ﾃﾞ", "デ"},
    {"ﾄﾞ", "ド"},
    {"ﾊﾞ", "バ"},
    {"ﾊﾟ", "パ"},
    {"ﾋﾞ", "ビ"},
    {"ﾋﾟ", "ピ"},
    {"ﾌﾞ", "ブ"},
    {"ﾌﾟ", "プ"},
    {"ﾍﾞ", "ベ"},
    {"ﾍﾟ", "ペ"},
    {"ﾎﾞ", "ボ"},
    {"ﾎﾟ", "ポ"},
    {"ｳﾞ", "ヴ"},
    {"ｱ", "ア"},
    {"ｲ", "イ"},
    {"ｳ", "ウ"},
    {"ｴ", "エ"},
    {"ｵ", "オ"},
    {"ｶ", "カ"},
    {"ｷ", "キ"},
    {"ｸ", "ク"},
    {"ｹ", "ケ"},
    {"ｺ", "コ"},
    {"ｻ", "サ"},
    {"ｼ", "シ"},
    {"ｽ", "ス"},
    {"ｾ", "セ"},
    {"ｿ", "ソ"},
    {"ﾀ", "タ"},
    {"ﾁ", "チ"},
    {"ﾂ", "ツ"},
    {"ﾃ", "テ"},
    {"ﾄ", "ト"},
    {"ﾅ", "ナ"},
    {"ﾆ", "ニ"},
    {"ﾇ", "ヌ"},
    {"ﾈ", "ネ"},
    {"ﾉ", "ノ"},
    {"ﾊ", "ハ"},
    {"ﾋ", "ヒ"},
    {"ﾌ", "フ"},
    {"ﾍ", "ヘ"},
    {"ﾎ", "ホ"},
    {"ﾏ", "マ"},
    {"ﾐ", "ミ"},
    {"ﾑ", "ム"},
    {"ﾒ", "メ"},
    {"ﾓ", "モ"},
    {"ﾔ", "ヤ"},
    {"ﾕ", "ユ"},
    {"ﾖ", "ヨ"},
    {"ﾗ", "ラ"},
    {"ﾘ", "リ"},
    {"ﾙ", "ル"},
    {"ﾚ", "レ"},
    {"ﾛ", "ロ"},
    {"ﾜ", "ワ"},
    {"ﾝ", "ン"},
    // voicing marks
    {"ﾞ", "゛"},
    {"ﾟ", "゜"},
};

namespace {

// The matcher needs the table whole: a lookup by byte position would break on a missing row.
static_assert(sizeof HalfFullWidthTable / sizeof HalfFullWidthTable[0] == kHalfFullWidthRows);

constexpr UINT kOverlapBytes = 1024;

BOOL IsAsciiLetter(BYTE c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

BYTE OtherCase(BYTE c)
{
    return BYTE(c ^ 0x20);
}

WORD WordAt(const BYTE* p)
{
    return WORD(p[0] | (p[1] << 8));
}

// A double-byte character, or a lead byte cut off by the end of the text taken alone.
BOOL IsDoubleByteAt(const BYTE* p)
{
    return _ismbblead(p[0]) && p[1] != 0;
}

const HalfFullWidthPair* FindFullWidth(const BYTE* character)
{
    for (const HalfFullWidthPair& row : HalfFullWidthTable) {
        if (std::memcmp(row.full, character, 2) == 0)
            return &row;
    }
    return nullptr;
}

// The first row whose half-width string the text begins with.
const HalfFullWidthPair* FindHalfWidthPrefix(const BYTE* text)
{
    for (const HalfFullWidthPair& row : HalfFullWidthTable) {
        const size_t length = std::strlen(row.half);
        if (std::memcmp(row.half, text, length) == 0)
            return &row;
    }
    return nullptr;
}

// The first row whose half-width string begins with the byte.
const HalfFullWidthPair* FindHalfWidthStart(BYTE c)
{
    for (const HalfFullWidthPair& row : HalfFullWidthTable) {
        if (BYTE(row.half[0]) == c)
            return &row;
    }
    return nullptr;
}

class CPositionBuilder {
public:
    explicit CPositionBuilder(CSearchPattern::Position& position) : m_position(position)
    {
        m_position = CSearchPattern::Position{};
    }

    void Add(const char* bytes)
    {
        const BYTE* p = reinterpret_cast<const BYTE*>(bytes);
        Add(p[0], p[0] ? p[1] : 0);
    }
    void Add(BYTE first, BYTE second = 0)
    {
        if (m_count < 4)
            m_position.value[m_count++] = WORD(first | (second << 8));
    }

    // Larger values first: two-byte alternatives before one-byte ones, empty slots last.
    void Finish()
    {
        std::sort(m_position.value, m_position.value + 4, [](WORD a, WORD b) { return a > b; });
        for (int k = 0; k < 4; ++k) {
            const WORD value = m_position.value[k];
            m_position.mask[k] = WORD(((value & 0x00FF) ? 0x00FF : 0) | ((value & 0xFF00) ? 0xFF00 : 0));
        }
    }

private:
    CSearchPattern::Position& m_position;
    int m_count = 0;
};

} // namespace

CSearchPattern::CSearchPattern() = default;

CSearchPattern::~CSearchPattern() = default;

BOOL CSearchPattern::Compile(const char* text, BOOL caseSensitive, BOOL widthSensitive, BOOL ignoreBlanks)
{
    m_bIgnoreBlanks = ignoreBlanks;
    m_nPositionCount = 0;
    const BYTE* p = reinterpret_cast<const BYTE*>(text);
    while (*p) {
        if (IsDoubleByteAt(p)) {
            if (ignoreBlanks && p[0] == 0x81 && p[1] == 0x40) {
                p += 2;
                continue;
            }
            if (m_nPositionCount == kMaxPositions)
                break;
            CPositionBuilder position(m_positions[m_nPositionCount]);
            position.Add(p[0], p[1]);
            if (const HalfFullWidthPair* row = FindFullWidth(p)) {
                const BYTE c = BYTE(row->half[0]);
                if (!widthSensitive)
                    position.Add(row->half);
                if (IsAsciiLetter(c)) {
                    if (!widthSensitive && !caseSensitive)
                        position.Add(OtherCase(c));
                    if (!caseSensitive) {
                        if (const HalfFullWidthPair* other = FindHalfWidthStart(OtherCase(c)))
                            position.Add(other->full);
                    }
                }
            }
            position.Finish();
            p += 2;
        } else {
            if (ignoreBlanks && p[0] == ' ') {
                ++p;
                continue;
            }
            if (m_nPositionCount == kMaxPositions)
                break;
            CPositionBuilder position(m_positions[m_nPositionCount]);
            const HalfFullWidthPair* row = FindHalfWidthPrefix(p);
            if (row && row->half[1] != '\0') {
                // A voiced half-width kana: the kana and its voicing mark are one character.
                position.Add(p[0], p[1]);
                if (!widthSensitive)
                    position.Add(row->full);
                p += 2;
            } else {
                const BYTE c = p[0];
                position.Add(c);
                if (IsAsciiLetter(c) && !caseSensitive)
                    position.Add(OtherCase(c));
                if (row && !widthSensitive) {
                    position.Add(row->full);
                    if (IsAsciiLetter(c) && !caseSensitive) {
                        if (const HalfFullWidthPair* other = FindHalfWidthStart(OtherCase(c)))
                            position.Add(other->full);
                    }
                }
                ++p;
            }
            position.Finish();
        }
        ++m_nPositionCount;
    }
    if (*p) {
        // Too long: a failed compile must not go on searching for a shortened string.
        m_nPositionCount = 0;
        return FALSE;
    }
    NoteFirstBytes();
    NoteAnchor();
    return m_nPositionCount > 0;
}

void CSearchPattern::NoteFirstBytes()
{
    std::fill(std::begin(m_firstBytes), std::end(m_firstBytes), false);
    m_nFirstByteCount = 0;
    if (m_nPositionCount == 0)
        return;
    const Position& first = m_positions[0];
    for (int slot = 0; slot < 4 && first.mask[slot] != 0; ++slot) {
        const BYTE c = BYTE(first.value[slot] & 0xFF);
        if (!m_firstBytes[c]) {
            m_firstBytes[c] = true;
            m_firstByte = c;
            m_firstByteWords[m_nFirstByteCount] = 0x0101010101010101ull * c;
            ++m_nFirstByteCount;
        }
    }
}

namespace {

bool HasOneAlternative(const CSearchPattern::Position& position)
{
    return position.mask[0] != 0 && position.mask[1] == 0;
}

// How rare a byte is likely to be in Japanese text: ASCII and the lead bytes of kana and
// symbols are common.
int Rarity(BYTE c)
{
    if (c < 0x80)
        return 0;
    if (c >= 0x81 && c <= 0x83)
        return 1;
    return 2;
}

} // namespace

void CSearchPattern::NoteAnchor()
{
    // The longest run of positions with one alternative each; with blanks ignored a blank may
    // come between two positions, so one position is the most that stands together.
    m_nAnchorLength = 0;
    const auto width = [this](int i) { return (m_positions[i].mask[0] & 0xFF00) ? 2 : 1; };
    int bestFrom = 0, bestBytes = 0;
    for (int i = 0; i < m_nPositionCount;) {
        int j = i, bytes = 0;
        while (j < m_nPositionCount && HasOneAlternative(m_positions[j]) &&
               bytes + width(j) <= kMaxAnchorBytes && (j == i || !m_bIgnoreBlanks))
            bytes += width(j++);
        if (bytes > bestBytes) {
            bestBytes = bytes;
            bestFrom = i;
        }
        i = j > i ? j : i + 1;
    }
    for (int i = bestFrom; m_nAnchorLength < bestBytes; ++i) {
        const WORD value = m_positions[i].value[0];
        m_anchor[m_nAnchorLength++] = BYTE(value & 0xFF);
        if (value & 0xFF00)
            m_anchor[m_nAnchorLength++] = BYTE(value >> 8);
    }
    m_nAnchorKey = 0;
    for (int k = 1; k < m_nAnchorLength; ++k)
        if (Rarity(m_anchor[k]) >= Rarity(m_anchor[m_nAnchorKey]))
            m_nAnchorKey = k;
}

const BYTE* CSearchPattern::FindAnchor(const BYTE* p, const BYTE* end) const
{
    if (m_nAnchorLength == 0 || end - p < m_nAnchorLength)
        return end;
    const BYTE key = m_anchor[m_nAnchorKey];
    const BYTE* const last = end - (m_nAnchorLength - m_nAnchorKey); // the key's last place
    for (const BYTE* q = p + m_nAnchorKey; q <= last; ++q) {
        q = static_cast<const BYTE*>(std::memchr(q, key, size_t(last - q) + 1));
        if (!q)
            return end;
        const BYTE* at = q - m_nAnchorKey;
        if (std::memcmp(at, m_anchor, size_t(m_nAnchorLength)) == 0)
            return at;
    }
    return end;
}

const BYTE* CSearchPattern::FindFirstByte(const BYTE* q, const BYTE* end) const
{
    if (m_nFirstByteCount == 1) {
        const void* found = std::memchr(q, m_firstByte, size_t(end - q));
        return found ? static_cast<const BYTE*>(found) : end;
    }
    // Eight bytes at a time: a byte equal to a first byte is a zero byte of the word XORed with
    // it. A borrow may flag bytes above a zero byte but never below the lowest, so the lowest flag
    // of all is a first byte.
    constexpr uint64_t kLow = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    for (; end - q >= 8; q += 8) {
        uint64_t word;
        std::memcpy(&word, q, 8);
        uint64_t flags = 0;
        for (int i = 0; i < m_nFirstByteCount; ++i) {
            const uint64_t x = word ^ m_firstByteWords[i];
            flags |= (x - kLow) & ~x;
        }
        flags &= kHigh;
        if (flags)
            return q + (std::countr_zero(flags) >> 3);
    }
    while (q < end && !m_firstBytes[*q])
        ++q;
    return q;
}

const BYTE* CSearchPattern::SkipToCandidate(const BYTE* p, const BYTE* end) const
{
    const Position& first = m_positions[0];
    for (const BYTE* q = p;; ++q) {
        q = FindFirstByte(q, end);
        if (q == end)
            return end;
        const WORD word = WordAt(q);
        int slot = 0;
        while (slot < 4 && first.mask[slot] != 0 && (word & first.mask[slot]) != first.value[slot])
            ++slot;
        if (slot == 4 || first.mask[slot] == 0)
            continue;
        // p is a character start, and so is the byte after any byte that cannot lead: from there
        // the lead-range bytes before q pair up, so q starts a character when they are even.
        const BYTE* run = q;
        while (run > p && _ismbblead(run[-1]))
            --run;
        if (((q - run) & 1) == 0)
            return q;
        p = q + 1; // q is a trail byte: the next byte starts a character
    }
}

BOOL CSearchPattern::Match(const char* text) const
{
    return Match(text, std::strlen(text));
}

BOOL CSearchPattern::Match(const char* text, size_t length) const
{
    if (m_nPositionCount == 0)
        return FALSE;
    const BYTE* p = reinterpret_cast<const BYTE*>(text);
    const BYTE* const end = p + length;
    if (m_nAnchorLength > 0 && FindAnchor(p, end) == end)
        return FALSE;
    const BYTE* restart = p;
    int matched = 0;
    while (*p) {
        if (matched == 0) {
            p = SkipToCandidate(p, end);
            if (p == end)
                return FALSE;
        }
        const Position& position = m_positions[matched];
        const WORD word = WordAt(p);
        int slot = 0;
        for (; slot < 4 && position.mask[slot] != 0; ++slot) {
            if ((word & position.mask[slot]) == position.value[slot])
                break;
        }
        if (slot < 4 && position.mask[slot] != 0) {
            p += (position.value[slot] & 0xFF00) ? 2 : 1;
            if (++matched == m_nPositionCount)
                return TRUE;
            if (matched == 1)
                restart = p;
            continue;
        }
        if (matched > 0) {
            if (m_bIgnoreBlanks) {
                const BYTE* skipped = p;
                for (;;) {
                    if (*skipped == ' ' || *skipped == '\t' || *skipped == '\r' || *skipped == '\n')
                        ++skipped;
                    else if (skipped[0] == 0x81 && skipped[1] == 0x40)
                        skipped += 2;
                    else
                        break;
                }
                if (skipped != p) {
                    p = skipped;
                    continue;
                }
            }
            matched = 0;
            p = restart;
            continue;
        }
        p += IsDoubleByteAt(p) ? 2 : 1;
    }
    return FALSE;
}

BOOL CSearchPattern::SearchFileRange(CFile* file, DWORD start, DWORD length)
{
    if (!m_pChunkBuffer) {
        m_pChunkBuffer.reset(new (std::nothrow) BYTE[kChunkBufferBytes]);
        if (!m_pChunkBuffer)
            AfxThrowMemoryException();
    }
    BYTE* buffer = m_pChunkBuffer.get();
    for (DWORD offset = 0;;) {
        const UINT chunk = UINT(std::min<DWORD>(length - offset, kChunkBytes));
        file->Seek(LONG(start + offset), CFile::begin);
        const UINT read = file->Read(buffer, chunk);
        if (read == 0)
            return FALSE;
        buffer[read] = 0;
        buffer[read + 1] = 0;
        if (Match(reinterpret_cast<const char*>(buffer)))
            return TRUE;
        if (offset + chunk == length || read < kOverlapBytes)
            return FALSE;
        // The next chunk starts at a line feed and repeats at least the last 1024 bytes of this
        // one, so that a match across the chunk end is found whole.
        UINT lineFeed = read - kOverlapBytes;
        while (lineFeed > 0 && buffer[lineFeed] != '\n')
            --lineFeed;
        if (lineFeed == 0)
            return FALSE;
        offset += lineFeed;
    }
}
