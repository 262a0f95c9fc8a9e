// Feeds the terminal document's receive pump (CTerminalDoc::Poll: the kanji filter, line cutting,
// control bytes, the partial line, ENQ and the B Plus start, NO CARRIER, the time-outs) the host's
// bytes over an in-memory line, in pieces, on the manual clock. The first byte picks the line kind,
// the kanji code, whether an autopilot runs and how the bytes are cut. A piece that ends in ENQ is
// followed by the host's quiet time, so that a transfer can start in mid-stream. At the end the
// rows that the view reads back from the session log and a selection of them are checked.
#include "comm/TerminalDoc.h"

#include "app/QuilvexApp.h"
#include "autopilot/AutoPilot.h"
#include "core/TextUtils.h"
#include "platform/base/Mbcs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/MemoryLine.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr BYTE kEnq = 0x05;
constexpr DWORD kPieceGapMs = 10;
constexpr DWORD kQuietAfterEnqMs = CTerminalDoc::kEnqQuietMs + 500;
constexpr int kDrainPumps = 400;
constexpr DWORD kDrainStepMs = 1000;
// The engine's watchdog within the drain, so that a transfer left without bytes ends in it.
constexpr UINT kBPlusTimeOutSeconds = 60;

// A line the pump hands on: never longer than the pump lets a line grow, never a dropped control
// byte or a line end as a character of its own, never a lead byte without its trail.
void CheckLine(const CString& text, BOOL complete)
{
    fuzz::Check(text.GetLength() <= CTerminalDoc::kMaxPendingLine + 1, "line longer than the pump allows");
    for (int i = 0; i < text.GetLength(); ++i) {
        const BYTE b = BYTE(text[i]);
        if (_ismbblead(b)) {
            fuzz::Check(i + 1 < text.GetLength() || !complete, "line ends in a lead byte");
            ++i; // the trail byte is whatever came after it
            continue;
        }
        fuzz::Check(b == 0x08 || b == 0x09 || b >= 0x20, "a control byte reached the line");
    }
}

// The root autopilot: checks what the pump offers and keeps running.
class CCheckingAP : public CAutoPilot {
public:
    AutoPilotResult Step() override
    {
        // The partial line comes with every pump: its bytes are checked once, at the end.
        if (m_bLineComplete) {
            CheckLine(m_strText, TRUE);
            ++lines;
        } else {
            fuzz::Check(m_strText.GetLength() <= CTerminalDoc::kMaxPendingLine + 1, "partial line too long");
        }
        return AP_RUNNING;
    }
    int lines = 0;
};

const char* const kKanjiCodes[] = {"SJIS", "OJIS", "EUC"};

// The rows the view draws from the session log and the partial line: none wider than the terminal,
// none past the last; a selection copies into exactly the room its length asks for.
void CheckRows(CTerminalDoc& doc, BYTE flags)
{
    constexpr int kMaxRowsChecked = 4000;
    constexpr int kTabWidth = 8;
    const int rows = doc.GetRowCount();
    fuzz::Check(rows >= doc.GetLoggedRowCount(), "fewer rows than the log holds");
    for (int row = rows > kMaxRowsChecked ? rows - kMaxRowsChecked : 0; row <= rows; ++row) {
        BOOL more = FALSE;
        const CString text = doc.GetLine(row, &more);
        fuzz::Check(GetDisplayColumns(text, 0, -1, kTabWidth) <= CTerminalDoc::kRowColumns,
                    "a row wider than the terminal");
        if (row == rows)
            fuzz::Check(text.IsEmpty(), "a row past the last");
    }
    const int row1 = rows ? flags % rows : 0;
    const int row2 = std::min(rows, row1 + flags % 5);
    const int length = doc.GetSelectionLength(row1, flags % 7, row2, flags % 90);
    fuzz::Check(length >= 1, "a selection without room for its end");
    const auto out = std::make_unique<char[]>(size_t(length));
    doc.CopySelection(out.get(), row1, flags % 7, row2, flags % 90);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQuilvexApp& app = fuzz::App();
    const auto clock = std::make_unique<fuzz::CInputClock>();
    app.KeepRawLog = FALSE;
    app.BPlusTimeOut = kBPlusTimeOutSeconds;
    if (size == 0)
        return 0;
    const BYTE flags = data[0];
    ++data;
    --size;
    // A fresh data folder: no session log or transfer of an earlier input is read again.
    fuzz::ClearDataFolder();
    for (const char* folder : {"/DOWNLOAD", "/UPLOAD"})
        std::filesystem::create_directory(std::string(fuzz::DataFolder()) + folder);

    auto doc = std::make_unique<CTerminalDoc>();
    fuzz::Check(doc->OnNewDocument() == TRUE, "the document does not open");
    doc->SetKanjiCode(kKanjiCodes[(flags >> 1) % 3]);
    auto* line = new CMemoryLine;
    line->SetTelnet(flags & 1);
    *doc->GetLineSlot() = line; // the document owns it
    CCheckingAP* ap = nullptr;
    if (flags & 0x08) {
        ap = new CCheckingAP;
        doc->StartAutoPilot(ap, TRUE);
    }

    unsigned seed = flags | 1u;
    size_t lineEnds = 0;
    for (size_t at = 0; at < size;) {
        seed = seed * 1103515245u + 12345u;
        const size_t n = std::min(size - at, size_t(1 + (seed >> 16) % (flags & 0x10 ? 3 : 64)));
        line->Feed(data + at, n);
        lineEnds +=
            size_t(std::count(data + at, data + at + n, '\n') + std::count(data + at, data + at + n, '\r'));
        at += n;
        clock->manual.Advance(data[at - 1] == kEnq ? kQuietAfterEnqMs : kPieceGapMs);
        doc->PollGuarded();
        if (*doc->GetLineSlot() != line)
            break; // the connection has ended and the line has gone
    }
    CheckLine(doc->GetPendingLine(), FALSE);
    // The host falls silent: the quiet times and the time-outs have their turn.
    for (int i = 0; i < kDrainPumps && *doc->GetLineSlot(); ++i) {
        clock->manual.Advance(kDrainStepMs);
        doc->PollGuarded();
    }
    fuzz::Check(!doc->IsBPlusRunning() || *doc->GetLineSlot() == nullptr,
                "a transfer outlived the host's silence");
    CheckRows(*doc, flags);
    if (ap && doc->GetAutoPilot() == ap)
        fuzz::Check(size_t(ap->lines) <= lineEnds + size / CTerminalDoc::kMaxPendingLine + 1,
                    "more lines than the bytes can end");
    doc.reset();
    return 0;
}
