// Feeds the login-script autopilot (CCustomScriptAP: the tokenizer, the directives, the statements
// and the wait conditions) a script and the host's lines. The input is the script's bytes up to
// the first NUL and the host's text after it, one event a line; the first byte picks the start
// label, the time between events and whether the script is first enciphered (it must then
// decipher to the same lines). Every event must come back with a result, whatever the script does.
#include "autopilot/LoginScript.h"

#include "app/QuilvexApp.h"
#include "autopilot/LoginScriptCipher.h"
#include "comm/TerminalDoc.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/MemoryLine.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr size_t kMaxEvents = 256;
constexpr int kClosingEvents = 8;
constexpr DWORD kClosingStepMs = 10 * 60 * 1000;
const char kKey[] = "fuzzkey";

// The lines as the interpreter reads them, each ending in "\n".
CStringArray Normalised(const CStringArray& lines)
{
    CStringArray out;
    for (int i = 0; i < lines.GetSize(); ++i) {
        CString line = lines[i];
        if (line.IsEmpty() || line[line.GetLength() - 1] != '\n')
            line += "\n";
        out.Add(line);
    }
    return out;
}

bool SameLines(const CStringArray& a, const CStringArray& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (int i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Replaces the plain script by its enciphered form; FALSE when it could not be made.
bool Encipher(const std::string& path)
{
    CStringArray plain;
    CString error;
    if (!DecipherTextFile(plain, path.c_str(), CString(), error))
        return false; // the bytes begin with the signature: already enciphered, with another key
    const CString key(kKey);
    if (!EncipherTextFile(plain, path.c_str(), &key, error))
        return false;
    CStringArray back;
    fuzz::Check(DecipherTextFile(back, path.c_str(), key, error) == TRUE,
                "an enciphered script does not decipher");
    fuzz::Check(SameLines(back, Normalised(plain)), "an enciphered script deciphers to other lines");
    return true;
}

bool IsResult(AutoPilotResult result)
{
    return result == AP_RUNNING || result == AP_DONE || result == AP_FAILED || result == AP_ABORT;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQuilvexApp& app = fuzz::App();
    const auto clock = std::make_unique<fuzz::CInputClock>();
    app.KeepRawLog = FALSE;
    if (size == 0)
        return 0;
    const BYTE flags = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t nul = bytes.find('\0');
    const std::string script = bytes.substr(0, nul);
    const std::string host = nul == std::string::npos ? std::string() : bytes.substr(nul + 1);

    // A fresh data folder: no trace or log of an earlier input.
    const std::string path(
        fuzz::WriteDataFile("NET.LSC", reinterpret_cast<const uint8_t*>(script.data()), script.size()));
    app.ScriptKey.Empty();
    if ((flags & 1) && Encipher(path))
        app.ScriptKey = kKey;

    auto doc = std::make_unique<CTerminalDoc>();
    fuzz::Check(doc->OnNewDocument() == TRUE, "the document does not open");
    auto* line = new CMemoryLine;
    *doc->GetLineSlot() = line; // the document owns it
    static const char* const kLabels[] = {"", "L", "start", "x"};
    CCustomScriptAP ap(path.c_str(), kLabels[(flags >> 1) & 3]);
    AutoPilotResult result = ap.Begin(doc->GetLineSlot(), doc.get());
    fuzz::Check(IsResult(result), "Begin gave no result");

    const DWORD gapMs = DWORD(flags >> 3) * 500;
    size_t events = 0;
    for (size_t from = 0; result == AP_RUNNING && events < kMaxEvents; ++events) {
        const size_t at = host.find('\n', from);
        const bool complete = at != std::string::npos;
        const std::string text = host.substr(from, complete ? at - from : std::string::npos);
        clock->manual.Advance(gapMs);
        result = ap.OnEvent(complete ? EV_LINE : EV_PARTIAL, CString(text.c_str()));
        fuzz::Check(IsResult(result), "an event gave no result");
        if (!complete)
            break;
        from = at + 1;
    }
    // The host falls silent: the waits' elapsed conditions and the run time limit have their turn.
    for (int i = 0; i < kClosingEvents && result == AP_RUNNING; ++i) {
        clock->manual.Advance(kClosingStepMs);
        result = ap.OnEvent(EV_PARTIAL, CString());
        fuzz::Check(IsResult(result), "an event gave no result");
    }
    line->TakeWritten();
    return 0;
}
