/*
 * Drives the posting dialogue as a chain of small steps that send an answer or name the step to
 * take the host's next text. A child autopilot uploads the message, and the questions after it
 * branch three ways: no key wanted, a key from the menu, or a cancel. MenuStep gathers the menu
 * into m_strKeyMenu, which ReadSearchKeys saves and FindSearchKeyNumber searches, so it must be
 * complete before either runs. PostedStep reports success; RefusedStep and CancelledStep report
 * failure once the board prompt is back.
 */
#include "areas/BulComAP.h"

#include "areas/BoardFiles.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/TextUpAP.h"
#include "core/TextUtils.h"
#include "res/resource.h"
#include "store/OutputFile.h"

IMPLEMENT_DYNAMIC(CBulComAP, CAutoPilot)

namespace {

const char kBoardPrompt[] = "BBS>";
const char kQuestion[] = "：";
const char kKeyQuestion[] = "検索キーの選択";
const char kNoKeyNeeded[] = "(不要)";
const char kOtherKey[] = "0:その他";
const char kWideBlank[] = "　";

// The start of the next entry separator (two blanks, a digit, ":") at or after from; -1 when none.
int FindSeparator(const CString& text, int from)
{
    // The bound keeps the four tested characters inside the text, so a text shorter than four
    // gives -1. One digit is matched: "  10:" is no separator.
    for (int at = from; at + 4 <= text.GetLength(); ++at)
        if (text[at] == ' ' && text[at + 1] == ' ' && text[at + 2] >= '0' && text[at + 2] <= '9' && text[at + 3] == ':')
            return at;
    return -1;
}

// Blank pieces are dropped here, so CutSearchKeys can pass on whatever lies before the first
// separator.
void AddKey(CStringList& keys, const CString& text)
{
    const CString key = TrimRightBlanks(text);
    if (!key.IsEmpty())
        keys.AddTail(key);
}

} // namespace

// The key is trimmed so that trailing padding cannot spoil the comparison with "(不要)" or the
// search in the menu text.
CBulComAP::CBulComAP(const CString& forum, const CString& board, const CString& messageFile, const CString& title,
                     const CString& searchKey)
    : m_strForum(forum), m_strBoard(board), m_strPath(messageFile), m_strTitle(title),
      m_strSearchKey(TrimRightBlanks(searchKey))
{
}

// Takes the text between one separator and the next. "  1:PC  2:Mac  0:その他 " has separators at 0,
// 6 and 13: the empty piece before 0 is dropped, "PC" and "Mac" are added, and the digit 0 of the
// third ends the loop. A text without a separator becomes one key as a whole.
void CBulComAP::CutSearchKeys(const CString& menuText, CStringList& keys)
{
    keys.RemoveAll();
    int separator = FindSeparator(menuText, 0);
    AddKey(keys, separator < 0 ? menuText : menuText.Left(separator));
    while (separator >= 0 && menuText[separator + 2] != '0') {
        const int start = separator + 4;
        separator = FindSeparator(menuText, start);
        AddKey(keys, separator < 0 ? menuText.Mid(start) : menuText.Mid(start, separator - start));
    }
}

CString CBulComAP::FindSearchKeyNumber(const CString& menuText, const CString& key)
{
    const CString wanted = ":" + key;
    CString rest = menuText;
    for (;;) {
        const int found = rest.Find(wanted);
        if (found < 0)
            return menuText.Find(kOtherKey) >= 0 ? CString("0") : CString();
        const CString after = rest.Mid(found + wanted.GetLength());
        // A blank must follow, or "PC" would match inside "PC98". In "  1:PC98  2:PC " the first
        // hit is passed over and the second gives the text between the last blank and its colon,
        // "2".
        if (BeginsWith(after, " ") || BeginsWith(after, kWideBlank)) {
            // Without a blank before the hit this is -1, and the number is taken from the start of
            // the text.
            const int blank = rest.Left(found).ReverseFind(' ');
            const CString number = rest.Mid(blank + 1, found - blank - 1);
            if (!number.IsEmpty())
                return number;
        }
        // Steps past this one colon, so the text gets shorter with each pass and the loop ends.
        rest = rest.Mid(found + 1);
    }
}

void CBulComAP::ReadSearchKeys() const
{
    COutputFile file;
    // The saved menu is a by-product: when its file cannot be opened, the posting goes on without
    // it.
    if (OpenBoardFile(file, m_strForum, m_strBoard + ".KWD") != BOARD_FILE_OPEN)
        return;
    // An empty menu is saved as the same marker that NoKeyPromptStep takes for "no key" when it
    // comes back as the search key.
    if (m_strKeyMenu.IsEmpty()) {
        file.WriteString(CString(kNoKeyNeeded) + "\n");
    } else {
        CStringList keys;
        CutSearchKeys(m_strKeyMenu, keys);
        for (POSITION pos = keys.GetHeadPosition(); pos;)
            file.WriteString(keys.GetNext(pos) + "\n");
    }
    file.Close();
}

AutoPilotResult CBulComAP::FirstStep()
{
    Send("COM\r");
    return SkipLine(&CBulComAP::AnswerStep);
}

AutoPilotResult CBulComAP::AnswerStep()
{
    // A partial line could still grow into a refusal, so the judgement waits for the whole line.
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (BeginsWith(m_strText, "◆")) {
        ErrorLog(IDS_10374, m_strForum, m_strBoard, m_strTitle, m_strText);
        return WaitPrompt(kBoardPrompt, &CBulComAP::RefusedStep);
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    return RunChild(new CTextUpAP(m_strPath, TRUE, nullptr, nullptr, nullptr), &CBulComAP::UploadedStep);
}

AutoPilotResult CBulComAP::RefusedStep()
{
    return AP_FAILED;
}

AutoPilotResult CBulComAP::UploadedStep()
{
    Send("/E\r");
    return WaitLine(&CBulComAP::EndEchoStep);
}

AutoPilotResult CBulComAP::EndEchoStep()
{
    return WaitPrompt(kQuestion, &CBulComAP::FirstQuestionStep);
}

AutoPilotResult CBulComAP::FirstQuestionStep()
{
    Send("2\r");
    return SkipLine(&CBulComAP::KeyQuestionStep);
}

AutoPilotResult CBulComAP::KeyQuestionStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    // After this heading the menu lines follow. With another line m_strKeyMenu is still empty, so
    // ReadSearchKeys records that the board needs no key.
    if (BeginsWith(m_strText, kKeyQuestion))
        return WaitText(&CBulComAP::MenuStep);
    ReadSearchKeys();
    return WaitPrompt(kQuestion, &CBulComAP::NoKeyQuestionStep);
}

AutoPilotResult CBulComAP::NoKeyQuestionStep()
{
    Send("1\r");
    return WaitPrompt(kBoardPrompt, &CBulComAP::PostedStep);
}

AutoPilotResult CBulComAP::MenuStep()
{
    if (m_strText == kQuestion)
        return WaitNowStep(&CBulComAP::NoKeyPromptStep);
    // The added blank gives a key at the end of a line the blank that FindSearchKeyNumber demands
    // after it, and keeps the entries of two lines apart.
    if (m_bLineComplete)
        m_strKeyMenu += m_strText + " ";
    return AP_RUNNING;
}

// At the key menu's "：": the key by its number, typed under "0", or the registration cancelled.
AutoPilotResult CBulComAP::NoKeyPromptStep()
{
    // Saved before the key is judged, so the .KWD file is renewed even when the registration is
    // then cancelled.
    ReadSearchKeys();
    if (m_strSearchKey.IsEmpty() || m_strSearchKey == kNoKeyNeeded)
        return CancelStep();
    const CString number = FindSearchKeyNumber();
    if (number.IsEmpty())
        return CancelStep();
    // "0" selects free entry: the key's own text goes out at the next question, in
    // OtherKeyQuestionStep.
    if (number == "0") {
        Send("0\r");
        return WaitLine(&CBulComAP::OtherKeyEchoStep);
    }
    Send(number + "\r");
    return WaitLine(&CBulComAP::RegisterStep);
}

AutoPilotResult CBulComAP::OtherKeyEchoStep()
{
    return WaitPrompt(kQuestion, &CBulComAP::OtherKeyQuestionStep);
}

AutoPilotResult CBulComAP::OtherKeyQuestionStep()
{
    Send(m_strSearchKey + "\r");
    return WaitLine(&CBulComAP::RegisterStep);
}

// The listed and the typed key meet here; two questions answered "1" then complete the
// registration.
AutoPilotResult CBulComAP::RegisterStep()
{
    return WaitPrompt(kQuestion, &CBulComAP::RegisterQuestionStep);
}

AutoPilotResult CBulComAP::RegisterQuestionStep()
{
    Send("1\r");
    return WaitLine(&CBulComAP::RegisterEchoStep);
}

AutoPilotResult CBulComAP::RegisterEchoStep()
{
    return WaitPrompt(kQuestion, &CBulComAP::RegisterLastStep);
}

AutoPilotResult CBulComAP::RegisterLastStep()
{
    Send("1\r");
    return WaitPrompt(kBoardPrompt, &CBulComAP::PostedStep);
}

AutoPilotResult CBulComAP::PostedStep()
{
    return AP_DONE;
}

// Answers "1", "1", "2": the registration is cancelled.
AutoPilotResult CBulComAP::CancelStep()
{
    Send("1\r");
    return WaitLine(&CBulComAP::CancelQuestionStep);
}

AutoPilotResult CBulComAP::CancelQuestionStep()
{
    return WaitPrompt(kQuestion, &CBulComAP::CancelEchoStep);
}

AutoPilotResult CBulComAP::CancelEchoStep()
{
    Send("1\r");
    return WaitLine(&CBulComAP::CancelLastStep);
}

AutoPilotResult CBulComAP::CancelLastStep()
{
    return WaitPrompt(kQuestion, &CBulComAP::CancelEndEchoStep);
}

AutoPilotResult CBulComAP::CancelEndEchoStep()
{
    Send("2\r");
    return WaitLine(&CBulComAP::CancelledStep);
}

// Entered first with the line after "2". Unless that is already the board prompt, the step waits
// for the prompt and is entered again, so the error is logged once.
AutoPilotResult CBulComAP::CancelledStep()
{
    if (m_strText != kBoardPrompt)
        return WaitPrompt(kBoardPrompt, &CBulComAP::CancelledStep);
    ErrorLog(IDS_10373, m_strForum, m_strBoard, m_strTitle);
    return AP_FAILED;
}
