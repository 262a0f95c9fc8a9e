#pragma once
// The display lines of a text pane: fixed 86-byte records of at most 80 columns each, cut from a
// text so that a double-byte character never straddles the right edge.
#include "core/RecordArray.h"

#pragma pack(push, 1)
struct TextLineRecord {
    LONG length;    // text bytes, 0..80
    char text[81];  // code page 932, a tab stays one byte, NUL after the last byte
    BYTE continued; // 1: cut by wrapping, or the text's last line without a line feed
};
#pragma pack(pop)
static_assert(sizeof(TextLineRecord) == 86, "a line record is 86 bytes");

class CTextLineArray : public CRecordArray {
public:
    static constexpr int kMaxColumns = 80;
    static constexpr int kTabWidth = 8;

    CTextLineArray();
    ~CTextLineArray() override;

    void RemoveAll() override;
    // Cuts length bytes of text into lines and appends them. A lead byte without its trail byte
    // becomes "?", so that every line holds whole characters only; NUL and CR are dropped.
    void AppendText(const char* text, int length);

    const TextLineRecord* GetLine(LONG index) const
    {
        return static_cast<const TextLineRecord*>(GetAt(index));
    }
};

// Byte offsets of whole characters in a line's text.
// The start of the character that holds byte column (the column itself when one starts there).
int CharStartAtOrBefore(const char* text, int length, int column);
// The end of the character that holds byte column (the column itself when one starts there).
int CharStartAtOrAfter(const char* text, int length, int column);
// The byte after the character that starts at column.
int CharEnd(const char* text, int length, int column);
