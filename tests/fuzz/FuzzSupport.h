#pragma once
// What the fuzz targets share: a data folder of their own under /tmp, the input written as one of
// its files, an application object over it for the loads that reach the application, and answers to
// every message box (the default button, silently) so that no modal ever waits for a user. A modal
// dialog that opens during a target throws, which ends the run as a crash: no parser of stored bytes
// has a dialog to show.
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/os/Clock.h"
#include "res/resource.h"
#include <cstddef>
#include <cstdint>
#include <string>

class CObject;
class CQuilvexApp;

namespace fuzz {

// The data folder: made on first use, removed when the process ends.
const CString& DataFolder();
// Empties the data folder, so that one input cannot leave a file that the next one reads.
void ClearDataFolder();
// Writes the bytes as the named file of the data folder (the folder emptied first, the folders of
// the name made); its path.
CString WriteDataFile(const char* name, const uint8_t* data, size_t size);

// The application object over the data folder, with its data service host registered, and a manual
// clock that stands still.
CQuilvexApp& App();

// Every message box is answered with its default button; how many were shown since the last call.
int TakeMessageBoxCount();
// Whether a box of the message was shown since the last TakeMessageBoxCount.
bool WasMessageShown(UINT messageId);

// Runs a stored list's own load as the application's start does: an archive or file exception that
// the list lets through is what a damaged file may end in; anything else is a fault and escapes.
// TRUE when the load ran to its end.
template <class Load> bool RunLoad(Load load);

// How two stored forms must agree. A list that stores its passwords enciphered with a varying salt
// stores other bytes each time, of the same length: sameLength checks only that.
enum class StoredForm { sameBytes, sameLength };
// The two objects store alike (by check), else Fail(what).
void CheckSameStoredForm(CObject& a, CObject& b, StoredForm check, const char* what);
// What the object stores now must load into a fresh object of its kind and store alike again: a
// loaded list that cannot be saved and read back would lose the user's data at the next exit. make
// gives the fresh object.
void CheckStoredFormIsStable(CObject& loaded, CObject* (*make)(), StoredForm check = StoredForm::sameBytes);

// A stored list's whole course in a target: the bytes as the named file of the data folder, a
// fresh list's own load (as the start runs it), the stored form of what it loaded checked, and a
// list whose file was reported damaged checked to be as the load leaves it without a file.
template <class List, class Load>
void LoadStoredList(const char* name, const uint8_t* data, size_t size, Load load,
                    StoredForm check = StoredForm::sameBytes);

// The input taken apart from its front: a choice byte, then the rest.
class CInput {
public:
    CInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_size == 0; }
    uint8_t TakeByte()
    {
        if (m_size == 0)
            return 0;
        --m_size;
        return *m_data++;
    }
    // Up to count bytes, fewer at the end.
    std::string Take(size_t count)
    {
        const size_t n = count < m_size ? count : m_size;
        std::string bytes(reinterpret_cast<const char*>(m_data), n);
        m_data += n;
        m_size -= n;
        return bytes;
    }
    std::string TakeRest() { return Take(m_size); }
    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// A dead end a target reached that the code promises never to reach (a failed round trip): aborts
// with the text, which leaves the input as a crash for libFuzzer and fails the seed run.
[[noreturn]] void Fail(const char* what, const std::string& detail = std::string());
// Where two byte strings part, for Fail's detail.
std::string FirstDifference(const std::string& a, const std::string& b);

// A promise of the code under test: Fail(what) when it does not hold.
inline void Check(bool condition, const char* what)
{
    if (!condition)
        Fail(what);
}

// A manual clock of the input's own that runs as the input says, in force over the support's clock
// that stands still; each input starts it at the same tick.
struct CInputClock {
    explicit CInputClock(DWORD startTick = 100000) : manual(startTick), scoped(manual) {}
    CManualClock manual;
    CScopedClock scoped;
};

} // namespace fuzz

#include "platform/base/Exceptions.h"

template <class Load> bool fuzz::RunLoad(Load load)
{
    try {
        load();
        return true;
    } catch (CArchiveException&) {
        return false;
    } catch (CFileException&) {
        return false;
    }
}

template <class List, class Load>
void fuzz::LoadStoredList(const char* name, const uint8_t* data, size_t size, Load load, StoredForm check)
{
    App();
    WriteDataFile(name, data, size);
    TakeMessageBoxCount();
    List list;
    if (!RunLoad([&] { load(list); }))
        return;
    CheckStoredFormIsStable(
        list, [] { return static_cast<CObject*>(new List); }, check);
    // A file reported damaged (message 10115) leaves the list as it was: as the same load leaves
    // it when there is no file at all.
    if (WasMessageShown(IDS_10115)) {
        ClearDataFolder();
        List untouched;
        RunLoad([&] { load(untouched); });
        CheckSameStoredForm(list, untouched, check, "a list reported damaged was loaded in part");
    }
}
