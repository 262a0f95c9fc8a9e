// Feeds a message file (.STX) to the editor's text model as the document opens it, the same bytes as
// its flag file (.ST$), and the text as a paste into the editing operations with wrapping on. Whatever
// the bytes, no line holds a line end or ends inside a double-byte character, the limits hold, and
// the lines written out read back as the same lines.
#include "app/QuilvexApp.h"
#include "editor/EditOperations.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/base/Mbcs.h"
#include "tests/fuzz/FuzzSupport.h"
#include <string>
#include <vector>

namespace {

bool EndsInsideACharacter(const CString& text)
{
    int i = 0;
    while (i < text.GetLength())
        i += IsDBCSLeadByte(BYTE(text[i])) ? 2 : 1;
    return i > text.GetLength();
}

void CheckLines(const CEditLines& lines, int maxBytes, const char* what)
{
    for (int i = 0; i < lines.GetSize(); ++i) {
        const CString& text = lines.GetLineText(i);
        if (text.Find('\n') >= 0)
            fuzz::Fail(what, "a line holds a LF");
        if (EndsInsideACharacter(text))
            fuzz::Fail(what, "a line ends with a lead byte");
        if (maxBytes > 0 && text.GetLength() > maxBytes)
            fuzz::Fail(what, "a line is too long");
        if (lines.GetLineFlag(i) > CEditLine::kSoftBreak)
            fuzz::Fail(what, "a flag has more than bit 0");
    }
}

std::vector<BYTE> Saved(const CEditLines& lines)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        lines.SaveText(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

void Load(CEditLines& lines, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    lines.LoadText(ar);
    ar.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQuilvexApp& app = fuzz::App();
    const CString flagPath = fuzz::WriteDataFile("UPLOAD/FUZZ.ST$", data, size);

    CEditLines lines;
    Load(lines, std::vector<BYTE>(data, data + size));
    CheckLines(lines, CEditLines::kMaxLineBytes, "loaded text");
    if (lines.GetSize() > CEditLines::kMaxLines + 1)
        fuzz::Fail("loaded text", "more lines than the limit");
    lines.ReadFlags(flagPath);
    CheckLines(lines, CEditLines::kMaxLineBytes, "flags read");

    CEditLines again;
    Load(again, Saved(lines));
    if (again.GetSize() < lines.GetSize())
        fuzz::Fail("saved text", "lines lost on reading back");
    for (int i = 0; i < lines.GetSize(); ++i)
        if (again.GetLineText(i) != lines.GetLineText(i))
            fuzz::Fail("saved text", "a line reads back otherwise");

    // The same bytes pasted at the start of what was loaded, wrapped as they go in.
    app.MesEditFormMode = 1;
    class CPaste : public CEditOperations {
    public:
        using CEditOperations::CEditOperations;
    } paste(app);
    paste.BuildKinsokuTables();
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();
    paste.InsertText(text.c_str(), FALSE);
    CheckLines(paste.GetLines(), 0, "pasted text");
    fuzz::TakeMessageBoxCount();
    return 0;
}
