// The selector windows' workspace records: each record's stored form inside WORKSPC.DAT byte for
// byte (the icon window's with its top row), each record found among others or added once at the
// head, and each Reopen giving the main window its selector's menu command.
#include "browser/SelectorWSData.h"

#include "app/QuilvexApp.h"
#include "platform/win/CFrameWnd.h"
#include "res/resource.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The placement fields as the file has them: valid, not iconic, maximised, (10, 20)-(300, 200),
// open, counted.
const char kPlacement[] = "0000 0100 0000 0100 0A00 1400 2C01 C800 0100 0100";

// Fills a record to match kPlacement, where each word has its low byte first: 10 is 0A00, 300 is
// 2C01 and 200 is C800. The last word, counted, is not set here, so its 1 must come from the
// record's own default.
void Place(CWSData& record)
{
    record.m_bValid = TRUE;
    record.m_bMaximized = TRUE;
    record.m_rect = CRect(10, 20, 300, 200);
    record.m_bOpen = TRUE;
}

// The index must be below the list's count, since FindIndex gives a null position otherwise and
// GetAt needs a real one.
CWSData* At(CWSList& list, int index)
{
    return static_cast<CWSData*>(list.GetAt(list.FindIndex(index)));
}

// One selector's record: the class name as it is written in the file, the class that creates the
// object, and the menu command its Reopen must send.
struct RecordCase {
    const char* className;
    CRuntimeClass* runtimeClass;
    UINT command;
};

const RecordCase kRecords[] = {
    {"CForumSelectWSData", RUNTIME_CLASS(CForumSelectWSData), IDM_FORUM},
    {"CKiosaSelectWSData", RUNTIME_CLASS(CKiosaSelectWSData), IDM_KIOSA},
    {"CHPSelectWSData", RUNTIME_CLASS(CHPSelectWSData), IDM_HOME_PARTY},
    {"CBBSSelectWSData", RUNTIME_CLASS(CBBSSelectWSData), IDM_BBS},
    {"CClipSelectWSData", RUNTIME_CLASS(CClipSelectWSData), IDM_CLIPPING},
    {"CIconCommandWSData", RUNTIME_CLASS(CIconCommandWSData), IDM_SELECTOR},
};

// A main window that keeps the commands it is given.
class CCommandKeepingFrame : public CFrameWnd {
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the command ID. The command is noted and then passed on, so
        // the frame still handles it as usual.
        m_commands.push_back(UINT(LOWORD(wParam)));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
};

} // namespace

TEST(SelectorWSDataTest, EachRecordIsStoredWithItsTrailingWord)
{
    for (const RecordCase& c : kRecords) {
        CWSList list;
        auto* record = static_cast<CWSData*>(c.runtimeClass->CreateObject());
        ASSERT_NE(record, nullptr) << c.className;
        Place(*record);
        list.AddTail(record);
        // The icon window's record carries its top row after the version word.
        const bool icon = c.runtimeClass == RUNTIME_CLASS(CIconCommandWSData);
        // The two bytes of 0x1234 differ, so a swapped byte order would show: the file must hold
        // 34 12.
        if (icon)
            static_cast<CIconCommandWSData*>(record)->m_nTopRow = 0x1234;
        // The list's count of 1 comes first, then the class header, the ten placement words and a
        // version word of 0. Only the icon window's record has one word more.
        const Bytes expected = Hex("0100") + NewClass(c.className) + Hex(kPlacement) + Hex("0000") +
                               (icon ? Hex("3412") : Bytes{});
        const Bytes stored = Store(list);
        EXPECT_EQ(stored, expected) << c.className << ": " << FirstDifference(stored, expected);

        CWSList loaded;
        // Loads the expected bytes and not the stored ones, so reading is tested by itself even
        // when storing has gone wrong.
        Load(loaded, expected);
        ASSERT_EQ(loaded.GetCount(), 1) << c.className;
        EXPECT_EQ(At(loaded, 0)->GetRuntimeClass(), c.runtimeClass) << c.className;
        EXPECT_EQ(At(loaded, 0)->m_rect, CRect(10, 20, 300, 200)) << c.className;
        EXPECT_EQ(Store(loaded), expected) << c.className;
    }
}

TEST(SelectorWSDataTest, TheVersionWordIsSkippedAndTheTopRowWidenedWithoutSign)
{
    CWSList list;
    // The version words are 7 and 9, values that storing does not write. The top row FFFF must
    // become 65535 and not -1. The second record proves that the first one read exactly its own
    // bytes, since otherwise its class header would not be found.
    Load(list, Hex("0200") + NewClass("CIconCommandWSData") + Hex(kPlacement) + Hex("0700 FFFF") +
                   NewClass("CBBSSelectWSData") + Hex(kPlacement) + Hex("0900"));
    ASSERT_EQ(list.GetCount(), 2);
    ASSERT_EQ(At(list, 0)->GetRuntimeClass(), RUNTIME_CLASS(CIconCommandWSData));
    EXPECT_EQ(static_cast<CIconCommandWSData*>(At(list, 0))->m_nTopRow, 65535);
    EXPECT_EQ(At(list, 1)->GetRuntimeClass(), RUNTIME_CLASS(CBBSSelectWSData));
    // Written back, each version word is 0 again.
    EXPECT_EQ(Store(list), Hex("0200") + NewClass("CIconCommandWSData") + Hex(kPlacement) + Hex("0000 FFFF") +
                               NewClass("CBBSSelectWSData") + Hex(kPlacement) + Hex("0000"));
}

TEST(SelectorWSDataTest, ARecordIsFoundAmongOthersOrAddedOnceAtTheHead)
{
    CQuilvexApp app;
    // The finders take no arguments and reach the list through the application object, so it must
    // be in place before the first call.
    app.m_pWorkspaceList = std::make_unique<CWSList>();
    CWSList& list = *app.m_pWorkspaceList;
    // A plain record in front and another selector's behind make sure that the search goes by
    // class and not by position.
    list.AddTail(new CWSData);
    auto* kiosa = new CKiosaSelectWSData;
    list.AddTail(kiosa);
    list.AddTail(new CClipSelectWSData);

    EXPECT_EQ(CKiosaSelectWSData::GetOrCreate(), kiosa);
    EXPECT_EQ(list.GetCount(), 3);

    struct Finder {
        const char* name;
        // Lambdas without captures turn into plain function pointers. The cast inside each gives
        // finders with different return types one common signature.
        CWSData* (*find)();
        CRuntimeClass* runtimeClass;
    } finders[] = {
        {"forum", [] { return static_cast<CWSData*>(CForumSelectWSData::GetForumSelectWSData()); },
         RUNTIME_CLASS(CForumSelectWSData)},
        {"bbs", [] { return static_cast<CWSData*>(CBBSSelectWSData::FindOrCreate()); },
         RUNTIME_CLASS(CBBSSelectWSData)},
        {"icon", [] { return static_cast<CWSData*>(CIconCommandWSData::FindOrCreate()); },
         RUNTIME_CLASS(CIconCommandWSData)},
    };
    for (const Finder& f : finders) {
        const INT_PTR before = list.GetCount();
        CWSData* made = f.find();
        ASSERT_NE(made, nullptr) << f.name;
        EXPECT_EQ(made->GetRuntimeClass(), f.runtimeClass) << f.name;
        EXPECT_EQ(list.GetHead(), made) << f.name << " goes to the head";
        EXPECT_EQ(list.GetCount(), before + 1) << f.name;
        // The second call must return the same pointer and leave the count alone, or each opening
        // of a selector would add another record.
        EXPECT_EQ(f.find(), made) << f.name << " is found the second time";
        EXPECT_EQ(list.GetCount(), before + 1) << f.name;
    }
    // The clip record began at index 2, and the three records added at the head have pushed it to
    // 5. Finding it adds nothing, so the count stays 6.
    EXPECT_EQ(CClipSelectWSData::FindOrCreate(), At(list, 5));
    EXPECT_EQ(list.GetCount(), 6);
}

TEST(SelectorWSDataTest, WithoutAWorkspaceListNoRecordIsMade)
{
    // The application exists but its list pointer is null, and the finders must give null without
    // using it.
    CQuilvexApp app;
    EXPECT_EQ(CForumSelectWSData::GetForumSelectWSData(), nullptr);
    EXPECT_EQ(CIconCommandWSData::FindOrCreate(), nullptr);
}

TEST(SelectorWSDataTest, ReopenGivesTheMainWindowTheSelectorsMenuCommand)
{
    CQuilvexApp app;
    auto* main = new CCommandKeepingFrame; // deletes itself with its window
    ASSERT_TRUE(main->Create(nullptr, "main"));
    app.m_pMainWnd = main;
    for (const RecordCase& c : kRecords) {
        // The record belongs to no list, which shows that Reopen needs just the application's main
        // window.
        std::unique_ptr<CWSData> record(static_cast<CWSData*>(c.runtimeClass->CreateObject()));
        // Emptied for each record, so the comparison also fails if Reopen sends its command twice.
        main->m_commands.clear();
        record->Reopen();
        EXPECT_EQ(main->m_commands, std::vector<UINT>{c.command}) << c.className;
    }
    // Cleared before the window goes, because the frame deletes itself with it and the application
    // would be left with a dangling pointer.
    app.m_pMainWnd = nullptr;
    main->DestroyWindow();
}
