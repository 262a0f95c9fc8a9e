// The icon list and ICONARRY.DAT: both icon classes byte for byte, the built-in icons merged after
// every load (first start with and without the home-party area, a reordered file, the old mail
// icon both ways), damaged files refused and kept, and what each icon does and allows.
#include "browser/IconArray.h"

#include "browser/DocumentIconData.h"
#include "core/DataFile.h"
#include "platform/win/CFrameWnd.h"
#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// What an icon shows and does: fixed (command, caption) or document (area, room).
struct Icon {
    bool fixed;
    UINT iconId;
    UINT commandId;
    std::string caption; // a fixed icon's
    std::string area, room;
    bool operator==(const Icon&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Icon& i)
{
    return out << "{" << (i.fixed ? "fixed " : "document ") << i.iconId << " " << i.commandId << " "
               << i.caption << " " << i.area << " " << i.room << "}";
}

Icon Fixed(UINT icon, UINT command, const char* caption)
{
    return {true, icon, command, caption, "", ""};
}

Icon Document(UINT icon, const char* area, const char* room)
{
    return {false, icon, 0, "", area, room};
}

std::vector<Icon> IconsOf(const CIconArray& array)
{
    std::vector<Icon> icons;
    for (int i = 0; i < array.GetSize(); ++i) {
        if (auto* f = dynamic_cast<CFixedIconData*>(array.GetIcon(i)))
            icons.push_back(Fixed(f->m_nIconId, f->m_nCommandId, f->m_strCaption));
        else if (auto* d = dynamic_cast<CDocumentIconData*>(array.GetIcon(i)))
            icons.push_back(Document(d->m_nIconId, d->m_strArea, d->m_strRoom));
    }
    return icons;
}

const std::vector<Icon> kDefaults = {
    Fixed(10135, 32839, "今週のお知らせ"),
    Fixed(10332, 32887, "掲示板"),
    Fixed(10010, 32781, "フォーラム"),
    Fixed(10076, 32814, "ホームパーティ"),
    Fixed(10090, 32815, "キオサ"),
    Fixed(10122, 32831, "料金情報"),
    Fixed(10141, 32840, "クリッピングサービス"),
    Fixed(10003, 32782, "ターミナル"),
    Fixed(10348, 32886, "プロフィール"),
};

std::vector<Icon> DefaultsWithoutHomeParty()
{
    std::vector<Icon> icons = kDefaults;
    icons.erase(icons.begin() + 3);
    return icons;
}

Bytes FixedBytes(UINT icon, UINT command, const std::string& caption)
{
    return W(0) + W(WORD(icon)) + W(0) + W(WORD(command)) + Str(caption);
}

Bytes DocumentBytes(UINT icon, const std::string& area, const std::string& room)
{
    return W(0) + W(WORD(icon)) + W(0) + Str(area) + Str(room);
}

// Four icons: the first class record takes index 1 and its object 2, the second class 3.
const Bytes kFourIcons = W(4) + NewClass("CFixedIconData") + FixedBytes(10010, 32781, "フォーラム") +
                         NewClass("CDocumentIconData") + DocumentBytes(10368, "BBS", "BBS0001") +
                         ClassRef(1) + FixedBytes(10003, 32782, "ターミナル") + ClassRef(3) +
                         DocumentBytes(10146, "CLIP", "ABC12345_01") + W(0);

const std::vector<Icon> kFourIconsRead = {
    Fixed(10010, 32781, "フォーラム"), Document(10368, "BBS", "BBS0001"), Fixed(10003, 32782, "ターミナル"),
    Document(10146, "CLIP", "ABC12345_01")};

class IconArrayTest : public AccessFileTest {};

TEST_F(IconArrayTest, BothIconClassesAreReadAndWrittenBackByteForByte)
{
    CIconArray array;
    Load(array, kFourIcons);
    EXPECT_EQ(IconsOf(array), kFourIconsRead);
    const Bytes stored = Store(array);
    EXPECT_EQ(stored, kFourIcons) << FirstDifference(stored, kFourIcons);

    // Through the data file, which merges the built-in icons that are missing behind them.
    WriteFile("ICONARRY.DAT", kFourIcons);
    CIconArray loaded;
    EXPECT_TRUE(loaded.LoadSave(FALSE));
    std::vector<Icon> expected = kFourIconsRead;
    for (const Icon& icon : kDefaults)
        if (icon.commandId != 32781 && icon.commandId != 32782)
            expected.push_back(icon);
    EXPECT_EQ(IconsOf(loaded), expected);
}

TEST_F(IconArrayTest, IconAndCommandIdsAreWidenedWithoutSign)
{
    CIconArray array;
    Load(array, W(1) + NewClass("CFixedIconData") + W(7) + W(0xFFFE) + W(3) + W(0xFFFF) + Str("x") + W(9));
    EXPECT_EQ(IconsOf(array), (std::vector<Icon>{Fixed(0xFFFE, 0xFFFF, "x")}));
}

TEST_F(IconArrayTest, AFirstStartHasTheBuiltInIconsInTheirOrder)
{
    for (BOOL homeParty : {TRUE, FALSE}) {
        m_app.m_bHomePartyEnabled = homeParty;
        CIconArray array;
        EXPECT_FALSE(array.LoadSave(FALSE));
        EXPECT_EQ(IconsOf(array), homeParty ? kDefaults : DefaultsWithoutHomeParty()) << homeParty;
        EXPECT_TRUE(m_boxes.Shown().empty());
        // And they are what the exit writes.
        ASSERT_TRUE(array.LoadSave(TRUE));
        CIconArray again;
        Load(again, ReadFile("ICONARRY.DAT"));
        EXPECT_EQ(IconsOf(again), IconsOf(array));
        std::filesystem::remove(m_folder.Path("ICONARRY.DAT"));
    }
}

TEST_F(IconArrayTest, AReorderedFileKeepsItsOrderAndGetsFreshCaptions)
{
    // The user moved the terminal to the front and a BBS theme between; the forum icon has an old
    // caption and icon; the home-party icon stays while the area is gone.
    m_app.m_bHomePartyEnabled = FALSE;
    const Bytes bytes = W(4) + NewClass("CFixedIconData") + FixedBytes(10003, 32782, "ターミナル") +
                        NewClass("CDocumentIconData") + DocumentBytes(10368, "BBS", "BBS0002") + ClassRef(1) +
                        FixedBytes(1, 32781, "古い名前") + ClassRef(1) +
                        FixedBytes(10076, 32814, "ホームパーティ") + W(0);
    CIconArray array;
    Load(array, bytes);
    array.MergeDefaults();
    EXPECT_EQ(IconsOf(array), (std::vector<Icon>{
                                  Fixed(10003, 32782, "ターミナル"),
                                  Document(10368, "BBS", "BBS0002"),
                                  Fixed(10010, 32781, "フォーラム"),
                                  Fixed(10076, 32814, "ホームパーティ"),
                                  Fixed(10135, 32839, "今週のお知らせ"),
                                  Fixed(10332, 32887, "掲示板"),
                                  Fixed(10090, 32815, "キオサ"),
                                  Fixed(10122, 32831, "料金情報"),
                                  Fixed(10141, 32840, "クリッピングサービス"),
                                  Fixed(10348, 32886, "プロフィール"),
                              }));
    // Only the kept home-party icon may be deleted among the fixed ones.
    for (int i = 0; i < array.GetSize(); ++i) {
        auto* fixed = dynamic_cast<CFixedIconData*>(array.GetIcon(i));
        EXPECT_EQ(array.GetIcon(i)->CanDelete(), !fixed || fixed->m_nCommandId == 32814) << i;
    }
    m_app.m_bHomePartyEnabled = TRUE;
    EXPECT_FALSE(array.GetIcon(3)->CanDelete());
}

TEST_F(IconArrayTest, TheOldMailIconBecomesTheOldIdsMailAreaOrGoes)
{
    // Two old mail icons: only the first is converted.
    const Bytes bytes = W(4) + NewClass("CFixedIconData") + FixedBytes(10010, 32781, "フォーラム") +
                        ClassRef(1) + FixedBytes(10029, 32780, "メール") + ClassRef(1) +
                        FixedBytes(10003, 32782, "ターミナル") + ClassRef(1) +
                        FixedBytes(10029, 32780, "メール") + W(0);
    struct Case {
        const char* oldId;
        std::vector<Icon> front;
    } cases[] = {
        {"ABC12345",
         {Fixed(10010, 32781, "フォーラム"), Document(10029, "MAIL", "ABC12345"),
          Fixed(10003, 32782, "ターミナル"), Fixed(10029, 32780, "メール")}},
        {"",
         {Fixed(10010, 32781, "フォーラム"), Fixed(10003, 32782, "ターミナル"),
          Fixed(10029, 32780, "メール")}},
    };
    for (const Case& c : cases) {
        m_app.OldTavixID = c.oldId;
        CIconArray array;
        Load(array, bytes);
        array.MergeDefaults();
        const std::vector<Icon> icons = IconsOf(array);
        ASSERT_GE(icons.size(), c.front.size());
        EXPECT_EQ(std::vector<Icon>(icons.begin(), icons.begin() + c.front.size()), c.front) << c.oldId;
        EXPECT_EQ(icons.size(), c.front.size() + kDefaults.size() - 2) << c.oldId;
    }
}

// Reported as the data-file routine reports damage; the built-in icons take the place of what the
// file held, and the file is neither changed nor saved over at the exit.
TEST_F(IconArrayTest, ADamagedFileIsRefusedAndKept)
{
    const Bytes first = W(2) + NewClass("CFixedIconData") + FixedBytes(10003, 32782, "ターミナル");
    const struct {
        const char* what;
        Bytes bytes;
        UINT messageId;
    } cases[] = {
        {"truncated in the last icon", Bytes(kFourIcons.begin(), kFourIcons.end() - 6), IDS_10115},
        {"without the list's version word", Bytes(kFourIcons.begin(), kFourIcons.end() - 2), IDS_10115},
        {"truncated after the first icon", first, IDS_10115},
        {"a null element", W(2) + W(0) + NewClass("CFixedIconData") + FixedBytes(1, 2, "x") + W(0),
         IDS_10115},
        {"an element of another class", W(1) + NewClass("CWSData") + W(0) + W(0), IDS_10115},
        {"an icon named twice", first + W(2) + W(0), IDS_10115},
        {"a count beyond the file",
         W(0xFFFF) + D(0x7FFFFFFF) + NewClass("CFixedIconData") + FixedBytes(1, 2, "x"), IDS_10115},
        {"empty", {}, IDS_10187},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("ICONARRY.DAT", c.bytes);
        CMessageBoxResponder boxes;
        boxes.OnMessage(c.messageId, IDOK);
        CIconArray array;
        EXPECT_FALSE(array.LoadSave(FALSE));
        EXPECT_EQ(IconsOf(array), kDefaults);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  BuildDataFileMessage(c.messageId, m_folder.Path("ICONARRY.DAT").c_str(), IDS_10184));
        EXPECT_EQ(ReadFile("ICONARRY.DAT"), c.bytes);
        if (c.messageId == IDS_10115) {
            EXPECT_TRUE(IsDataFileDamaged(m_folder.Path("ICONARRY.DAT").c_str()));
        }
    }
}

// A main window that keeps the commands it is given.
class CCommandKeepingFrame : public CFrameWnd {
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_commands.push_back(UINT(LOWORD(wParam)));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
};

TEST_F(IconArrayTest, AFixedIconSendsItsCommandAndADocumentIconIsCaptionedByItsArea)
{
    auto* main = new CCommandKeepingFrame; // deletes itself with its window
    ASSERT_TRUE(main->Create(nullptr, "main"));
    m_app.m_pMainWnd = main;
    CFixedIconData fixed(10010, 32781, "フォーラム");
    fixed.Execute();
    EXPECT_EQ(main->m_commands, std::vector<UINT>{32781});
    EXPECT_EQ(fixed.GetCaption(), "フォーラム");
    EXPECT_FALSE(fixed.CanDelete());
    m_app.m_pMainWnd = nullptr;
    main->DestroyWindow();

    CDocumentIconData clip(10146, "CLIP", "");
    EXPECT_EQ(clip.GetCaption(), "クリッピングサービス");
    EXPECT_TRUE(clip.CanDelete());
    CIconData plain(5);
    EXPECT_EQ(plain.GetCaption(), "");
    EXPECT_FALSE(plain.CanDelete());
}

} // namespace
