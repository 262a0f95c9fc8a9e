// Plays the host's side of an announcement read with the input's bytes: CAnnReadAP at "FORUM>" on an
// in-memory line and the manual clock, the host's text fed in pieces (cut at each 0x01), a piece
// followed by a short or a long silence as the first byte says, so that held prompts count. The
// first byte also picks a number list and a date. Whatever the host says, the autopilot types only
// its commands, and the capture holds no record marker but its own.
#include "app/QuilvexApp.h"
#include "areas/AnnReadAP.h"
#include "autopilot/WalkList.h"
#include "comm/TerminalDoc.h"
#include "store/DoneList.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/MemoryLine.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr char kPieceEnd = '\x01';
constexpr DWORD kShortGapMs = 10;
constexpr DWORD kLongGapMs = CAnnReadAP::kHeldPromptMs + 500;
constexpr int kDrainPumps = 10;

bool IsRangeList(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == ',' || c == '-'))
            return false;
    return true;
}

// Each command the autopilot typed, up to its CR: "ANN", "1", "", "E" or a range list.
void CheckTyped(const std::string& typed)
{
    fuzz::Check(typed.empty() || typed.back() == '\r', "a command without its CR");
    size_t at = 0;
    for (size_t cr = typed.find('\r'); cr != std::string::npos; cr = typed.find('\r', at)) {
        const std::string command = typed.substr(at, cr - at);
        fuzz::Check(command == "ANN" || command == "1" || command.empty() || command == "E" || IsRangeList(command),
                    "a command the board's dialogue has not");
        at = cr + 1;
    }
}

// Every line of the capture that opens a record is "/)$ANN(" and a 14-digit stamp.
void CheckCapture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.compare(0, 3, "/)$") == 0) {
            bool stamp = line.size() == 7 + 14 + 1 && line.compare(0, 7, "/)$ANN(") == 0 && line.back() == '\r';
            for (size_t i = 7; stamp && i < 21; ++i)
                stamp = line[i] >= '0' && line[i] <= '9';
            fuzz::Check(stamp, "a host line opens a record");
        }
        at = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQuilvexApp& app = fuzz::App();
    const auto clock = std::make_unique<fuzz::CInputClock>();
    app.KeepRawLog = FALSE;
    app.m_pWalkList = std::make_unique<CWalkList>();
    app.m_pSessionDoneList = std::make_unique<CDoneList>();
    fuzz::CInput input(data, size);
    const BYTE flags = input.TakeByte();
    fuzz::ClearDataFolder();
    const std::string folder = std::string(fuzz::DataFolder()) + "/ANNF";
    std::filesystem::create_directory(folder);

    auto doc = std::make_unique<CTerminalDoc>();
    fuzz::Check(doc->OnNewDocument() == TRUE, "the document does not open");
    auto* line = new CMemoryLine;
    *doc->GetLineSlot() = line; // the document owns it
    doc->StartAutoPilot(new CAnnReadAP("ANNF", flags & 1 ? "3-5,9,65535" : "", flags & 2 ? "980301" : ""), TRUE);
    // The autopilot starts at the prompt and types its first command before the host answers.
    line->Feed("FORUM>");
    clock->manual.Advance(kShortGapMs);
    doc->PollGuarded();

    std::string typed;
    const std::string host = input.TakeRest();
    for (size_t at = 0; at <= host.size() && doc->GetAutoPilot();) {
        const size_t end = std::min(host.find(kPieceEnd, at), host.size());
        line->Feed(host.substr(at, end - at));
        at = end + 1;
        clock->manual.Advance(kShortGapMs);
        doc->PollGuarded();
        clock->manual.Advance(flags & 4 ? kLongGapMs : kShortGapMs);
        doc->PollGuarded();
        if (*doc->GetLineSlot() != line)
            break; // the line has gone
        typed += line->TakeWritten();
    }
    for (int i = 0; i < kDrainPumps && doc->GetAutoPilot() && *doc->GetLineSlot() == line; ++i) {
        clock->manual.Advance(kLongGapMs);
        doc->PollGuarded();
        if (*doc->GetLineSlot() == line)
            typed += line->TakeWritten();
    }
    CheckTyped(typed);
    doc.reset();
    CheckCapture(folder + "/ANN.NE$");
    app.m_pWalkList.reset();
    app.m_pSessionDoneList.reset();
    return 0;
}
