/*
 * Gives the fuzz targets one temporary folder, one application object and one log of message
 * boxes, each a function-local static made on first use and then shared by every input of the
 * process. A stored-list run empties the folder, writes the input there, lets the list load it and
 * then compares stored forms. Those checks serialize objects into memory, so they never touch the
 * folder. Whatever breaks a promise ends in Fail, which aborts the process.
 */
#include "tests/fuzz/FuzzSupport.h"
#include "app/QuilvexApp.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/DialogResponder.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::int64_t kFuzzWallSeconds = 1798365600; // 2026-12-27 10:00 UTC

class CFolder {
public:
    CFolder()
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/qvx-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error(std::string("cannot make a fuzz data folder: ") + std::strerror(errno));
        m_root = pattern;
        m_path = m_root.c_str();
    }
    ~CFolder()
    {
        // The overload taking an error code reports a failed removal there, so no exception leaves
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // A copy would delete the folder in its own destructor while the original still used it.
    CFolder(const CFolder&) = delete;
    CFolder& operator=(const CFolder&) = delete;

    const std::string& Root() const { return m_root; }
    const CString& Path() const { return m_path; }

private:
    std::string m_root;
    CString m_path;
};

CFolder& Folder()
{
    static CFolder folder;
    return folder;
}

std::vector<UINT>& ShownMessages()
{
    static std::vector<UINT> shown;
    return shown;
}

// Installed with the application: the boxes a damaged file brings are part of its load, and a
// question takes the answer a user who pressed Enter would give.
void AnswerMessageBoxes()
{
    SetMessageBoxHandler([](const MessageBoxRequest& request) {
        ShownMessages().push_back(request.messageId);
        return DefaultMessageBoxAnswer(request.type);
    });
}

} // namespace

const CString& fuzz::DataFolder()
{
    return Folder().Path();
}

void fuzz::ClearDataFolder()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Folder().Root(), error))
        std::filesystem::remove_all(entry.path(), error);
}

CString fuzz::WriteDataFile(const char* name, const uint8_t* data, size_t size)
{
    ClearDataFolder();
    const std::string path = Folder().Root() + "/" + name;
    std::error_code error;
    // A name may carry a folder: "MAIL/A.DAT" needs MAIL made again each time, because the
    // clearing above removed it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Closing flushes the buffered bytes, so the test below also catches a write that fails only
    // at this point.
    out.close();
    if (!out)
        Fail("cannot write the fuzz input", path);
    return CString(path.c_str());
}

CQuilvexApp& fuzz::App()
{
    // The folder outlives the application, whose end may still look at its files.
    static const CString& folder = DataFolder();
    // One input runs as the next: the same clock for each, so that what a target saves (the
    // settings' varying scrambled digits among it) depends on the input alone.
    static CManualClock clock(100000, kFuzzWallSeconds);
    // In force before the application is constructed, and destroyed after it, since statics end in
    // reverse order.
    static CScopedClock clockInForce(clock);
    static std::unique_ptr<CQuilvexApp> app = [] {
        AnswerMessageBoxes();
        auto made = std::make_unique<CQuilvexApp>();
        made->m_strDataFolder = folder;
        return made;
    }();
    // No modal dialog belongs to a load: one that opens throws instead of waiting.
    static CDialogResponder dialogs;
    return *app;
}

int fuzz::TakeMessageBoxCount()
{
    const int count = int(ShownMessages().size());
    // This also empties what WasMessageShown searches, so ask about a particular message before
    // taking the count.
    ShownMessages().clear();
    return count;
}

bool fuzz::WasMessageShown(UINT messageId)
{
    const std::vector<UINT>& shown = ShownMessages();
    return std::find(shown.begin(), shown.end(), messageId) != shown.end();
}

namespace {

std::string StoredBytes(CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        // The length is read only after the archive is closed, as a CArchive may still hold
        // buffered bytes until then.
        ar.Close();
    }
    std::string bytes(file.GetLength(), '\0');
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

} // namespace

void fuzz::CheckSameStoredForm(CObject& a, CObject& b, StoredForm check, const char* what)
{
    const std::string first = StoredBytes(a);
    const std::string second = StoredBytes(b);
    // Under sameLength two forms of 40 bytes pass whatever they contain; 40 against 41 fails.
    const bool same = check == StoredForm::sameBytes ? first == second : first.size() == second.size();
    if (!same)
        Fail(what, FirstDifference(first, second));
}

void fuzz::CheckStoredFormIsStable(CObject& loaded, CObject* (*make)(), StoredForm check)
{
    const std::string stored = StoredBytes(loaded);
    std::unique_ptr<CObject> again(make());
    try {
        // The memory file works directly on this buffer, so the copy is declared first and
        // outlives both file and archive.
        std::string copy = stored;
        CMemFile file(reinterpret_cast<BYTE*>(copy.data()), UINT(copy.size()));
        CArchive ar(&file, CArchive::load);
        again->Serialize(ar);
        ar.Close();
    } catch (CArchiveException&) {
        Fail("what a loaded list stores does not load again");
    }
    CheckSameStoredForm(loaded, *again, check, "what a loaded list stores reads back as something else");
}

// For "abcd" and "abXd" this gives "4 and 4 bytes, apart from offset 2: 6364 / 5864". When one
// string is the beginning of the other, the offset is the shorter length and its side stays blank.
// At most 24 bytes of each are shown.
std::string fuzz::FirstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    char text[160];
    std::snprintf(text, sizeof text, "%zu and %zu bytes, apart from offset %zu: ", a.size(), b.size(), at);
    std::string detail = text;
    for (const std::string* bytes : {&a, &b}) {
        for (size_t k = at; k < bytes->size() && k < at + 24; ++k) {
            // Without the BYTE cast a char of 0x80 or more could be sign-extended and print as
            // eight digits.
            std::snprintf(text, sizeof text, "%02X", BYTE((*bytes)[k]));
            detail += text;
        }
        detail += bytes == &a ? " / " : "";
    }
    return detail;
}

void fuzz::Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "fuzz: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    // abort runs no static destructors, so the data folder stays on disk with its last input.
    std::abort();
}
