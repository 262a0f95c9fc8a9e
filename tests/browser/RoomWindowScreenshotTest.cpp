// A conference room's title window on screen: titles and messages taken in from the room's captures,
// shown in thread order with the replies indented under what they answer and the tree's connectors,
// grabbed to a PNG for the eye. This file is UTF-8; the windows' texts are CP932.
#include "platform/base/CodePage.h"
#include "store/OutputFile.h"
#include "store/RoomDoc.h"
#include "tests/browser/TitleWindowScreenshotFixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// A CP932 field padded with blanks to its width in bytes.
std::string Field(const char* utf8, size_t width)
{
    std::string text = Utf8ToCp932(utf8);
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// A message as the host sends it: the kind-1 header, the line with the answered number, the body and
// the closing blank and backspace.
std::string Message(int number, const char* id, const char* handle, const char* title, int replyTo,
                    const char* body)
{
    char head[32];
    std::snprintf(head, sizeof head, "%05d/%05d ", number, 7);
    char second[40];
    std::snprintf(second, sizeof second, "%-23s%05d\n", "", replyTo);
    return head + Field(id, 8) + "  " + Field(handle, 16) + " " + Utf8ToCp932(title) + "\n" +
           (replyTo ? std::string(second) : std::string("\n")) + Utf8ToCp932(body) + " \b\n";
}

class RoomWindowScreenshotTest : public TitleWindowScreenshotFixture {
protected:
    void SetUp() override
    {
        TitleWindowScreenshotFixture::SetUp();
        m_roomTemplate = AddTitleTemplate(IDS_10015, RUNTIME_CLASS(CRoomDoc));
        ShowMainFrame(900);
    }

    CMultiDocTemplate* m_roomTemplate = nullptr;
};

TEST_F(RoomWindowScreenshotTest, ARoomInThreadOrder)
{
    ASSERT_TRUE(m_folder.MakeFolder("FGAME"));
    {
        COutputFile out;
        ASSERT_TRUE(out.Open("FGAME\\ROOM03.TT$", FALSE));
        out.WriteMarkerLine("/)$TITLE(20261224100000");
        out.WriteString(Utf8ToCp932(" 108 ABC12345 12/24 10:30      12 ﾀｲﾄﾙだけの発言です\n").c_str());
        out.Close();
        ASSERT_TRUE(out.Open("FGAME\\ROOM03.ME$", FALSE));
        out.WriteMarkerLine("/)$MESDLM(20261224110000");
        const std::string messages =
            Message(101, "ABC12345", "山田 太郎", "オフライン閲覧について", 0,
                    "会議室の読み方を教えてください。") +
            Message(102, "DEF23456", "佐藤 花子", "巡回の設定を教えてください", 0,
                    "巡回の時刻はどこで決めますか。") +
            Message(103, "GHI34567", "鈴木 一郎", "RE:オフライン閲覧について", 101,
                    "タイトル一覧から選びます。") +
            Message(104, "ABC12345", "山田 太郎", "RE^2:オフライン閲覧について", 103,
                    "ありがとうございました。") +
            Message(105, "JKL45678", "高橋 次郎", "RE:オフライン閲覧について", 101,
                    "スレッド表示も便利です。") +
            Message(106, "********", "匿名", "RE:巡回の設定を教えてください", 102, "タイマーの設定です。") +
            Message(107, "DEF23456", "佐藤 花子", "RE^2:巡回の設定を教えてください", 106, "できました。");
        out.WriteString(messages.c_str());
        out.Close();
    }
    const std::string path = m_folder.Path("FGAME/ROOM03.IDX");
    auto* doc = dynamic_cast<CRoomDoc*>(m_roomTemplate->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    doc->SetTitle(Utf8ToCp932("FGAME 会議室#3").c_str());
    CTitleFrame* frame = Frame(doc);
    ASSERT_NE(frame, nullptr);
    frame->MDIMaximize();
    m_screen.PumpSettled();
    doc->ImportCaptureFile();
    ASSERT_EQ(doc->GetRecordCount(), 8);
    CTitleView* view = frame->GetTitlePane();
    if (view->GetOrder() != 1)
        view->ToggleTreeOrder();
    ASSERT_EQ(view->GetOrder(), 1);
    view->MoveTo(2, FALSE);
    Shoot(frame, "quilvex-room-window-thread-order.png");
}

} // namespace
