// Message boxes: what AfxMessageBox hands the handler, the default answers, and the scripted
// responder the tests answer boxes with.
#include "platform/base/MessageBox.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records the requests and answers each with a fixed button; puts the old handler back.
class RecordingHandler {
public:
    // The lambda keeps this object's address, so the recorder must stay where it was built while
    // its handler is installed. m_requests is declared before m_previous and so already exists
    // when the initialiser of m_previous installs the handler.
    explicit RecordingHandler(int answer)
        : m_previous(SetMessageBoxHandler([this, answer](const MessageBoxRequest& request) {
              m_requests.push_back(request);
              return answer;
          }))
    {
    }
    // Runs before the members are destroyed, so no box can reach m_requests after it is gone.
    // Recorders must end in the reverse order of their creation, which scopes ensure, or an
    // outdated handler would be put back.
    ~RecordingHandler() { SetMessageBoxHandler(std::move(m_previous)); }

    std::vector<MessageBoxRequest> m_requests;

private:
    MessageBoxHandler m_previous;
};

// What one recorded request must hold. The caption has no field because ExpectRequest demands the
// same one of every request.
struct Expected {
    UINT messageId;
    UINT helpId;
    const char* text;
    UINT type;
};

void ExpectRequest(const MessageBoxRequest& request, const Expected& expected)
{
    EXPECT_EQ(request.messageId, expected.messageId);
    EXPECT_EQ(request.helpId, expected.helpId);
    EXPECT_STREQ(request.text, expected.text);
    EXPECT_STREQ(request.caption, "Quilvex");
    EXPECT_EQ(request.type, expected.type);
}

} // namespace

TEST(MessageBox, RequestsCarryIdsTextAndType)
{
    // IDNO is the answer to every box in this test, whatever buttons it has; what matters is the
    // request that arrives.
    RecordingHandler handler(IDNO);
    // With the third argument left out, the help id becomes the message id (10186, 10186); the
    // next call passes 0 explicitly and 0 is what arrives.
    EXPECT_EQ(AfxMessageBox(IDS_10186, MB_YESNO | MB_ICONQUESTION), IDNO);
    AfxMessageBox(IDS_10018, MB_OK, 0);
    AfxMessageBox(9, MB_OKCANCEL); // no such string: an empty box that still names its id
    // Free text has no message id, so the request carries 0 there and 77 as its help id.
    AfxMessageBox("自由なテキスト", MB_RETRYCANCEL, 77);
    // Here id and finished text travel together: the request names 10123 but shows the text given,
    // not one looked up from the string table.
    ShowMessageBox(IDS_10123, "ファイルがオープンできません。\r\nファイル名: C:/DATA", MB_OK, 0);

    const Expected expected[] = {
        {10186, 10186, "設定ファイルが見つかりません。ひとつ前のバックアップを使いますか？",
         MB_YESNO | MB_ICONQUESTION},
        {10018, 0, "ファイルをオープンできません。", MB_OK},
        {9, 9, "", MB_OKCANCEL},
        {0, 77, "自由なテキスト", MB_RETRYCANCEL},
        {10123, 0, "ファイルがオープンできません。\r\nファイル名: C:/DATA", MB_OK},
    };
    // Must stop the test on a mismatch, because the loop indexes both lists with the same counter.
    ASSERT_EQ(handler.m_requests.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        ExpectRequest(handler.m_requests[i], expected[i]);
    }
}

TEST(MessageBox, DefaultAnswerIsTheDefaultButtonOfTheType)
{
    // The MB_DEFBUTTON bits pick a position in the row of buttons the type names: for
    // MB_YESNOCANCEL with MB_DEFBUTTON2 that is the second of Yes, No, Cancel, hence IDNO. Icon
    // and modality bits share the same number and must not disturb the choice.
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK}, // beyond the buttons: the first
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_ICONEXCLAMATION | MB_SYSTEMMODAL, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultMessageBoxAnswer(c.type), c.answer) << std::hex << c.type;
}

TEST(MessageBox, WithoutHandlerTheTextGoesToStandardErrorAsUtf8)
{
    // An empty handler selects the fallback, which prints the text and returns the default button:
    // the second of Yes and No here, so IDNO.
    MessageBoxHandler previous = SetMessageBoxHandler(nullptr);
    testing::internal::CaptureStderr();
    int answer = AfxMessageBox(IDS_10017, MB_YESNO | MB_DEFBUTTON2);
    std::string written = testing::internal::GetCapturedStderr();
    // Restored before the checks, so the earlier handler is back whatever they find.
    SetMessageBoxHandler(std::move(previous));
    EXPECT_EQ(answer, IDNO);
    // The string table gives code page 932, so the text has been converted on its way out, and a
    // line feed ends it.
    EXPECT_EQ(written, reinterpret_cast<const char*>(u8"回線を切断してよろしいですか？\n"));
}

TEST(MessageBox, SetHandlerReturnsThePreviousOne)
{
    MessageBoxHandler outer = SetMessageBoxHandler([](const MessageBoxRequest&) { return IDRETRY; });
    EXPECT_EQ(AfxMessageBox("x", MB_RETRYCANCEL), IDRETRY);
    // Puts the outer handler back and receives the one installed above, which the direct call
    // below recognises by its answer.
    MessageBoxHandler mine = SetMessageBoxHandler(std::move(outer));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine(MessageBoxRequest()), IDRETRY);
}

TEST(MessageBoxResponder, RulesAnswerByMessageHelpIdAndTextPrefix)
{
    CMessageBoxResponder responder;
    // Each call adds a rule and returns the responder, so rules chain. A rule is used up by one
    // box unless Repeat::Always is given, and its answer is either a fixed button or a function
    // that sees the request.
    responder.OnMessage(IDS_10186, IDYES)
        .OnMessage(IDS_10186, IDNO)
        .OnMessage(IDS_10017, IDNO, CMessageBoxResponder::Repeat::Always)
        .OnHelpId(4711, IDCANCEL)
        .OnTextPrefix("ファイル名を", IDRETRY)
        .OnTextPrefix("ソフト", [](const MessageBoxRequest& request) {
            return request.type == MB_YESNO ? IDYES : IDOK;
        });

    EXPECT_EQ(AfxMessageBox(IDS_10186, MB_YESNO), IDYES); // one-shot rules are used in order
    EXPECT_EQ(AfxMessageBox(IDS_10186, MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox(IDS_10017, MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox(IDS_10017, MB_YESNO), IDNO); // repeating
    EXPECT_EQ(AfxMessageBox("何か", MB_OKCANCEL, 4711), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("ファイル名を変更してから", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(AfxMessageBox("ソフトを終了しますか", MB_YESNO), IDYES);
    // The repeating rule stays in force, yet it does not count as unused once it has answered a
    // box.
    EXPECT_EQ(responder.UnusedRules(), 0);

    // The three zeros are the free-text boxes, which have no message id.
    const UINT shownIds[] = {10186, 10186, 10017, 10017, 0, 0, 0};
    ASSERT_EQ(responder.Shown().size(), std::size(shownIds));
    for (size_t i = 0; i < std::size(shownIds); ++i)
        EXPECT_EQ(responder.Shown()[i].messageId, shownIds[i]) << i;
    EXPECT_STREQ(responder.Shown()[6].text, "ソフトを終了しますか");
}

TEST(MessageBoxResponder, UnansweredBoxIsRecordedAndThrows)
{
    CMessageBoxResponder responder;
    // Neither rule fits box 10187: this one names another id, and the next one matches by text
    // although the box has an id. Both are therefore still unused at the end.
    responder.OnMessage(IDS_10186, IDYES);
    // A text rule leaves boxes with an id alone: a message must be answered by its id.
    responder.OnTextPrefix("設定ファイル", IDOK);
    try {
        AfxMessageBox(IDS_10187);
        FAIL() << "the box was answered";
    } catch (const UnansweredMessageBox& box) {
        EXPECT_EQ(box.Request().messageId, 10187u);
        // The exception text is UTF-8, not the code page 932 of the box, and names both ids; the
        // help id equals the message id because the call gave none.
        EXPECT_EQ(std::string(box.what()),
                  reinterpret_cast<const char*>(u8"message box nobody answers (message 10187, help 10187): "
                                                u8"設定ファイルが壊れています。"));
    }
    // The box is recorded before the exception leaves, so a test can still see what was shown.
    ASSERT_EQ(responder.Shown().size(), 1u);
    EXPECT_EQ(responder.Shown()[0].messageId, 10187u);
    EXPECT_EQ(responder.UnusedRules(), 2);
    EXPECT_THROW(AfxMessageBox("ソフト"), UnansweredMessageBox);
}

TEST(MessageBoxResponder, NestsAndPutsThePreviousHandlerBack)
{
    CMessageBoxResponder outer;
    outer.OnMessage(IDS_10017, IDYES, CMessageBoxResponder::Repeat::Always);
    {
        CMessageBoxResponder inner;
        // A box shown while answering another one goes through the same rules.
        inner.OnMessage(IDS_10186,
                        [](const MessageBoxRequest&) { return AfxMessageBox(IDS_10188, MB_YESNO); });
        // The function for 10186 opens box 10188 while its own box is still being answered. This
        // rule returns IDNO, which the function passes on as the answer to 10186. Shown() lists
        // the outer box first, so 10188 is at index 1.
        inner.OnMessage(IDS_10188, IDNO);
        EXPECT_EQ(AfxMessageBox(IDS_10186, MB_YESNO), IDNO);
        ASSERT_EQ(inner.Shown().size(), 2u);
        EXPECT_EQ(inner.Shown()[1].messageId, 10188u);
        // The inner responder does not pass unmatched boxes outwards: the outer one has a
        // repeating rule for 10017, yet the call throws.
        EXPECT_THROW(AfxMessageBox(IDS_10017), UnansweredMessageBox);
    }
    EXPECT_EQ(AfxMessageBox(IDS_10017, MB_YESNO), IDYES);
    // One box, the last: nothing shown during the inner scope reached the outer responder.
    EXPECT_EQ(outer.Shown().size(), 1u);
}
