// Feeds the host's bytes, through the terminal document's pump over an in-memory line, to the room
// list, the library list or a post, in pieces on the manual clock. The first byte picks the
// autopilot and the sizes of the pieces. The room table must stay within its 100 entries, hold -1 or
// a four-character count, and keep room 0 unlisted; the list files hold no more lines than arrived.
#include "areas/LibListAP.h"
#include "areas/MesListAP.h"
#include "areas/MesSayAP.h"

#include "app/QuilvexApp.h"
#include "comm/TerminalDoc.h"
#include "store/ForumList.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/MemoryLine.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr DWORD kPieceGapMs = 10;
constexpr int kDrainPumps = 20;
constexpr LONG kGuard = 0x5A5A5A5A;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PrepareForum(CQuilvexApp& app)
{
    if (!app.m_pForumList)
        app.m_pForumList = std::make_unique<CForumList>();
    app.m_strCurrentID = "QVX00001";
    if (!app.m_pForumList->Find("F")) {
        auto* data = new CForumData;
        data->m_strName = "F";
        data->m_strID1 = "QVX00001";
        app.m_pForumList->AddSorted(data);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQuilvexApp& app = fuzz::App();
    const auto clock = std::make_unique<fuzz::CInputClock>();
    app.KeepRawLog = FALSE;
    app.FlyingTextUp = 0;
    PrepareForum(app);
    fuzz::CInput input(data, size);
    const BYTE flags = input.TakeByte();
    const std::string host = input.TakeRest();
    fuzz::ClearDataFolder();
    const std::string folder = std::string(fuzz::DataFolder());
    std::filesystem::create_directory(folder + "/F");
    std::ofstream(folder + "/M.STX", std::ios::binary) << "SUB:t\r\nbody\r\n";

    // The table between two guards: a write past either end shows.
    std::array<LONG, CMesListAP::kRoomTableSize + 2> cells;
    cells.fill(kGuard);
    LONG* table = cells.data() + 1;
    CAutoPilot* ap = nullptr;
    switch (flags % 4) {
    case 0:
        ap = new CMesListAP("F", table);
        break;
    case 1:
        ap = new CMesListAP("F", nullptr);
        break;
    case 2:
        ap = new CLibListAP("F");
        break;
    default:
        ap = new CMesSayAP("F", "ROOM01", (folder + "/M.STX").c_str());
        break;
    }

    auto doc = std::make_unique<CTerminalDoc>();
    fuzz::Check(doc->OnNewDocument() == TRUE, "the document does not open");
    auto* line = new CMemoryLine;
    *doc->GetLineSlot() = line; // the document owns it
    doc->StartAutoPilot(ap, FALSE);
    doc->PollGuarded();
    unsigned seed = flags | 1u;
    for (size_t at = 0; at < host.size() && doc->GetAutoPilot() && *doc->GetLineSlot() == line;) {
        seed = seed * 1103515245u + 12345u;
        const size_t n = std::min(host.size() - at, size_t(1 + (seed >> 16) % (flags & 0x10 ? 3 : 64)));
        line->Feed(host.substr(at, n));
        at += n;
        clock->manual.Advance(kPieceGapMs);
        doc->PollGuarded();
    }
    for (int i = 0; i < kDrainPumps && doc->GetAutoPilot() && *doc->GetLineSlot() == line; ++i) {
        clock->manual.Advance(kPieceGapMs);
        doc->PollGuarded();
    }
    doc.reset();

    if (flags % 4 == 0) {
        fuzz::Check(cells.front() == kGuard && cells.back() == kGuard, "a write past the room table");
        fuzz::Check(table[0] == -1, "room 0 in the table");
        for (int room = 1; room < CMesListAP::kRoomTableSize; ++room)
            fuzz::Check(table[room] >= -999 && table[room] <= 9999, "a count wider than its four characters");
    }
    const size_t lineEnds =
        size_t(std::count(host.begin(), host.end(), '\n') + std::count(host.begin(), host.end(), '\r'));
    for (const char* list : {"/F/ROOMLIST.DAT", "/F/LIBLIST.DAT"}) {
        const std::string written = Read(folder + list);
        fuzz::Check(size_t(std::count(written.begin(), written.end(), '\n')) <=
                        lineEnds + host.size() / CTerminalDoc::kMaxPendingLine + 1,
                    "more list lines than the bytes can end");
    }
    return 0;
}
