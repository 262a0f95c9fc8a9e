/*
 * Writes a dialog template as a growing run of little-endian bytes. The constructor lays down the
 * header, and each item call then appends one aligned record and rewrites the count in that
 * header. The bytes are complete after every call, but a pointer from Get() holds only until the
 * next item is added, as the vector may move.
 */
#include "platform/win/DialogTemplateBuilder.h"

#include "platform/base/CodePage.h"

namespace {
// The count follows the two four-byte style fields.
constexpr size_t kItemCountOffset = 8;
}

CDialogTemplateBuilder::CDialogTemplateBuilder(DWORD style, const char* caption, short x, short y, short cx,
                                               short cy, WORD pointSize, const char* face)
{
    // DS_SETFONT must go with the font fields written at the end, since a reader uses it to know
    // whether they are there.
    Dword(style | (face ? DS_SETFONT : 0));
    Dword(0);
    Word(0); // the item count, kept up to date as items come
    Word(WORD(x));
    Word(WORD(y));
    Word(WORD(cx));
    Word(WORD(cy));
    Word(0); // no menu
    Word(0); // the dialog class
    String(caption);
    if (face) {
        Word(pointSize);
        String(face);
    }
}

// The class goes in as a name, even for predefined classes; returning the builder lets calls be
// chained.
CDialogTemplateBuilder& CDialogTemplateBuilder::Item(const char* className, const char* text, WORD id,
                                                     DWORD style, short x, short y, short cx, short cy,
                                                     DWORD exStyle)
{
    ItemHeader(style, exStyle, x, y, cx, cy, id, className);
    String(text);
    Word(0); // no creation data
    return *this;
}

CDialogTemplateBuilder& CDialogTemplateBuilder::OrdinalItem(const char* className, WORD ordinal, WORD id,
                                                            DWORD style, short x, short y, short cx, short cy)
{
    ItemHeader(style, 0, x, y, cx, cy, id, className);
    // 0xFFFF in place of a string says that an ordinal follows instead of text.
    Word(0xFFFF);
    Word(ordinal);
    Word(0);
    return *this;
}

void CDialogTemplateBuilder::ItemHeader(DWORD style, DWORD exStyle, short x, short y, short cx, short cy,
                                        WORD id, const char* className)
{
    // The strings before leave any even length, and an item must start on a four-byte boundary.
    Align();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(exStyle);
    for (short v : {x, y, cx, cy})
        Word(WORD(v));
    Word(id);
    String(className);
    ++m_items;
    // Patched in place, low byte first, to match Word().
    m_bytes[kItemCountOffset] = BYTE(m_items);
    m_bytes[kItemCountOffset + 1] = BYTE(m_items >> 8);
}

void CDialogTemplateBuilder::Word(WORD w)
{
    m_bytes.push_back(BYTE(w));
    m_bytes.push_back(BYTE(w >> 8));
}

void CDialogTemplateBuilder::Dword(DWORD d)
{
    Word(WORD(d));
    Word(WORD(d >> 16));
}

void CDialogTemplateBuilder::String(const char* cp932)
{
    // A null text is written as an empty string, just its terminator.
    for (char16_t c : Cp932ToUtf16(cp932 ? cp932 : ""))
        Word(WORD(c));
    Word(0);
}

void CDialogTemplateBuilder::Align()
{
    // Counts from the start of the buffer: 30 bytes grow to 32, 32 stay.
    while (m_bytes.size() % 4)
        m_bytes.push_back(0);
}
