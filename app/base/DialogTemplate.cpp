/*
 * Rebuilds a standard dialog template in memory with another font. The resource is found and
 * locked, then measured by a bounds-checked walk that notes where the header ends and where the
 * items lie. The copy gets the header, a new font block and the items byte for byte, moved to the
 * next aligned offset. Any failure on the way yields nullptr, and nothing is allocated until the
 * whole template has been walked.
 */
#include "app/base/DialogTemplate.h"

#include "core/FontSetting.h"
#include "app/QuilvexApp.h"
#include "platform/base/CodePage.h"
#include "platform/base/Resources.h"
#include "platform/win/WinUser.h"

#include <cstring>
#include <string>

namespace {

// The face name may be at most this many UTF-16 units, its terminator included.
constexpr size_t kFaceNameMax = 128;
// Style 4, extended style 4, item count 2, then position and size as four words: 18 bytes.
constexpr size_t kHeaderFixedSize = 18;
// Style 4, extended style 4, position and size 8, control id 2: also 18 bytes.
constexpr size_t kItemFixedSize = 18;

// Walks a template with every step checked against its end, so a damaged resource is refused
// instead of read past.
class TemplateWalker {
public:
    TemplateWalker(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    size_t Offset() const { return m_at; }
    bool Skip(size_t bytes)
    {
        // m_at never exceeds m_size, so this subtraction cannot wrap, whereas m_at + bytes could.
        if (bytes > m_size - m_at)
            return false;
        m_at += bytes;
        return true;
    }
    bool Word(WORD& value)
    {
        if (m_size - m_at < 2)
            return false;
        // Put together from single bytes, low byte first, so the data needs no alignment.
        value = WORD(m_data[m_at] | (m_data[m_at + 1] << 8));
        m_at += 2;
        return true;
    }
    bool Dword(DWORD& value)
    {
        WORD low = 0, high = 0;
        if (!Word(low) || !Word(high))
            return false;
        value = MAKELONG(low, high);
        return true;
    }
    // 0x0000, 0xFFFF and an ordinal, or a zero-terminated UTF-16 string.
    bool StringOrOrdinal()
    {
        WORD first = 0;
        if (!Word(first))
            return false;
        if (first == 0xFFFF)
            return Skip(2);
        // A non-zero first word is already the first character, so only the rest of the string is
        // left to read.
        return first == 0 || String();
    }
    // The rest of a zero-terminated UTF-16 string.
    bool String()
    {
        for (WORD ch = 1; ch != 0;)
            if (!Word(ch))
                return false;
        return true;
    }
    bool AlignDword()
    {
        // Rounds up to a multiple of four: 45 becomes 48, and 48 stays 48.
        const size_t aligned = (m_at + 3) & ~size_t(3);
        if (aligned > m_size) {
            // The last item may end on the template's end without padding.
            m_at = m_size;
            return true;
        }
        m_at = aligned;
        return true;
    }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_at = 0;
};

struct TemplateLayout {
    DWORD style = 0;
    size_t headerSize = 0; // the fixed part, menu, class and title
    size_t itemsStart = 0;
    size_t itemsSize = 0;
};

// On false the layout may be partly filled and must not be used.
bool MeasureTemplate(const BYTE* data, size_t size, TemplateLayout& layout)
{
    TemplateWalker walker(data, size);
    DWORD exStyle = 0;
    if (!walker.Dword(layout.style) || !walker.Dword(exStyle))
        return false;
    // An extended template starts with the words 1 and 0xFFFF, which land in the low and high
    // halves of the style.
    if (LOWORD(layout.style) == 1 && HIWORD(layout.style) == 0xFFFF)
        return false; // an extended template has another layout
    WORD itemCount = 0;
    // Ten bytes have been read by now; the other eight are the position and size.
    if (!walker.Word(itemCount) || !walker.Skip(kHeaderFixedSize - 10))
        return false;
    if (!walker.StringOrOrdinal() || !walker.StringOrOrdinal() || !walker.String())
        return false;
    // Taken before the font block, so the resource's own font never gets into the copy.
    layout.headerSize = walker.Offset();
    if (layout.style & DS_SETFONT) {
        if (!walker.Skip(2) || !walker.String())
            return false;
    }
    walker.AlignDword();
    layout.itemsStart = walker.Offset();
    size_t end = layout.itemsStart;
    for (WORD i = 0; i < itemCount; ++i) {
        walker.AlignDword();
        WORD creationSize = 0;
        if (!walker.Skip(kItemFixedSize) || !walker.StringOrOrdinal() || !walker.StringOrOrdinal() ||
            !walker.Word(creationSize) || !walker.Skip(creationSize))
            return false;
        // Noted before the next alignment, so padding after the last item is not counted.
        end = walker.Offset();
    }
    layout.itemsSize = end - layout.itemsStart;
    return true;
}

void PutWord(BYTE* at, WORD value)
{
    at[0] = LOBYTE(value);
    at[1] = HIBYTE(value);
}

} // namespace

HGLOBAL RewriteDialogTemplate(const void* data, size_t size, const CFontSetting& font)
{
    const BYTE* bytes = static_cast<const BYTE*>(data);
    TemplateLayout layout;
    if (!bytes || !MeasureTemplate(bytes, size, layout))
        return nullptr;

    std::u16string face = Cp932ToUtf16(std::string(font.m_strFace));
    // Cut to 127 units, which leaves room for the terminator.
    if (face.size() > kFaceNameMax - 1)
        face.resize(kFaceNameMax - 1);
    // The font block is a size word, the face and its terminator. With a header of 30 bytes and a
    // face of 10 units it ends at 30 + 2 + 22 = 54, and the items start at 56.
    const size_t fontEnd = layout.headerSize + 2 + (face.size() + 1) * 2;
    const size_t itemsStart = (fontEnd + 3) & ~size_t(3);

    // The zero fill supplies the face's terminator and the padding before the items; neither is
    // written below.
    HGLOBAL memory = ::GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, itemsStart + layout.itemsSize);
    if (!memory)
        return nullptr;
    BYTE* copy = static_cast<BYTE*>(::GlobalLock(memory));
    std::memcpy(copy, bytes, layout.headerSize);
    // Set even when the resource names no font; without the flag the font block would be taken for
    // items.
    const DWORD style = layout.style | DS_SETFONT;
    PutWord(copy, LOWORD(style));
    PutWord(copy + 2, HIWORD(style));
    // The setting counts tenths of a point; templates count whole points.
    PutWord(copy + layout.headerSize, WORD(font.m_nSize / 10));
    BYTE* at = copy + layout.headerSize + 2;
    for (char16_t ch : face) {
        PutWord(at, WORD(ch));
        at += 2;
    }
    // Old and new start are both multiples of four, so the alignment inside the items still holds.
    if (layout.itemsSize)
        std::memcpy(copy + itemsStart, bytes + layout.itemsStart, layout.itemsSize);
    ::GlobalUnlock(memory);
    return memory;
}

HGLOBAL LoadDialogTemplateWithFont(HINSTANCE module, LPCTSTR templateName)
{
    HRSRC resource = ::FindResource(module, templateName, RT_DIALOG);
    if (!resource)
        return nullptr;
    HGLOBAL loaded = ::LoadResource(module, resource);
    const void* data = ::LockResource(loaded);
    return RewriteDialogTemplate(data, ::SizeofResource(module, resource),
                                 GetQuilvexApp()->m_DialogFontInForce);
}
