/*
 * Gathers what a bulletin board post or a mail to the poster needs and turns it into a CToDoItem.
 * SetTarget must run before the dialog opens, since OnInitDialog builds the label, keys, guide and
 * radio states from its texts. OnNext reads the controls, checks the title and goes to PostToBoard
 * or MailPoster; both run page 2, build the message text and pass it with a new item to
 * OpenWizardMessage. OnSendTextFile takes a shorter way: no page 2, just a pattern item for the
 * chosen files.
 */
#include "editor/BoardUpWizardDlg.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "core/AreaCodes.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "editor/UpWizardPage2Dlg.h"
#include "editor/WizardSupport.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/BulletinHeader.h"
#include "store/ForumList.h"

#include <vector>

namespace {
constexpr int kHandleCheck = 501;
constexpr int kGuideEdit = 1168;
constexpr int kKeyCombo = 1171;
constexpr int kTitleEdit = 219;
constexpr int kUserIdCombo = 892;
constexpr int kPostRadio = 225;
constexpr int kMailRadio = 1180;
constexpr int kTargetLabel = 1173;
constexpr int kNextButton = 221;
constexpr int kTextFileButton = 486;
constexpr int kMaxKey = 20;
constexpr UINT kKeyLineLimit = 32000;
constexpr const char* kNoKey = "(不要)";

CString OrEmpty(const char* text)
{
    return text ? CString(text) : CString();
}

// Null for an area that is not a forum, and when there is no application or forum list, so callers
// test the result before use.
const CForumData* ForumOf(const CString& area)
{
    CQuilvexApp* app = AfxGetApp() ? GetQuilvexApp() : nullptr;
    if (!app || !app->m_pForumList || !IsForumArea(area))
        return nullptr;
    return app->m_pForumList->Find(area);
}
} // namespace

BEGIN_MESSAGE_MAP(CBoardUpWizardDlg, CQvxDialog)
    ON_BN_CLICKED(kNextButton, OnNext)
    ON_EN_CHANGE(kTitleEdit, UpdateControls)
    ON_BN_CLICKED(kTextFileButton, OnSendTextFile)
    ON_BN_CLICKED(kPostRadio, OnPostClicked)
    ON_BN_CLICKED(kMailRadio, OnMailClicked)
END_MESSAGE_MAP()

CBoardUpWizardDlg::CBoardUpWizardDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CBoardUpWizardDlg::SetTarget(const char* area, const char* board, const char* posterId,
                                  const char* posterHandle, const char* answeredTitle, const char* wholeText,
                                  const char* selectedText)
{
    m_strArea = OrEmpty(area);
    m_strBoard = OrEmpty(board);
    m_strPosterId = OrEmpty(posterId);
    m_strPosterHandle = OrEmpty(posterHandle);
    m_strWholeText = OrEmpty(wholeText);
    m_strSelectedText = OrEmpty(selectedText);
    // Without an answered title the reply title is left as it is, empty in a new dialog, and
    // choosing mail then empties the title edit.
    if (answeredTitle)
        m_strReplyTitle = MakeWizardReplyTitle("MAIL", "", answeredTitle);
}

void CBoardUpWizardDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kHandleCheck, m_HandleCheck);
    DDX_Control(pDX, kGuideEdit, m_Guide);
    DDX_Control(pDX, kKeyCombo, m_KeyCombo);
    DDX_Control(pDX, kUserIdCombo, m_UserIdCombo);
    DDX_Text(pDX, kTitleEdit, m_strTitle);
    DDX_CBString(pDX, kUserIdCombo, m_strUserId);
    // The index counts from the post radio: 0 is kPostToBoard and 1 is kMailPoster, so the order
    // of the buttons must match the enum.
    DDX_Radio(pDX, kPostRadio, m_nAction);
}

BOOL CBoardUpWizardDlg::OnInitDialog()
{
    // Set before the base call, whose data exchange copies the members to the controls; the
    // initial -1 would leave both radios unchecked.
    m_nAction = kPostToBoard;
    const BOOL result = CQvxDialog::OnInitDialog();
    SetDlgItemText(kTargetLabel, GetAreaDisplayName(m_strArea, m_strBoard, TRUE));
    const CForumData* forum = ForumOf(m_strArea);
    FillUserIdCombo(&m_UserIdCombo, forum ? forum->m_strID1.GetString() : "");
    FillSearchKeys();
    m_Guide.SetWindowText(ReadBulletinHeader(m_strArea, m_strBoard));
    // Mail needs an address, so the choice is closed when no poster ID was given.
    EnableControl(this, kMailRadio, !m_strPosterId.IsEmpty());
    CheckQuoteMode(this, GetQuilvexApp()->GetQuoteMode(m_strSelectedText));
    const BOOL forumArea = IsForumArea(m_strArea);
    m_HandleCheck.SetCheck(forumArea && GetQuilvexApp()->UseHandle ? BST_CHECKED : BST_UNCHECKED);
    // Needs the radio state from the exchange above, so it follows the rest of the setup.
    UpdateControls();
    return result;
}

void CBoardUpWizardDlg::FillSearchKeys()
{
    // The area and board come from stored lists: a name that would leave the data folder has no keys.
    CString path, why;
    if (!MakeAreaFilePath(m_strArea, m_strBoard + ".KWD", path, why))
        return;
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    std::vector<char> buffer(kKeyLineLimit + 1);
    while (file.ReadString(buffer.data(), UINT(buffer.size()))) {
        CString line(buffer.data());
        // A line can arrive with its newline still on it, which would become part of the key. The
        // last line of a file may have none. Blank lines add no entry.
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\n')
            line = line.Left(line.GetLength() - 1);
        if (!line.IsEmpty())
            m_KeyCombo.AddString(line);
    }
    file.Close();
    // When the file lacks this entry nothing is selected, and the key stays empty until the user
    // picks or types one.
    const int none = m_KeyCombo.FindStringExact(-1, kNoKey);
    if (none >= 0)
        m_KeyCombo.SetCurSel(none);
}

void CBoardUpWizardDlg::UpdateControls()
{
    // Asks the radio itself: m_nAction only changes with UpdateData and would be out of date while
    // the user is clicking. The title is read from its edit for the same reason.
    const BOOL mail = !IsDlgButtonChecked(kPostRadio);
    CString title;
    GetDlgItemText(kTitleEdit, title);
    EnableControl(this, kNextButton, !title.IsEmpty());
    EnableControl(this, kKeyCombo, !mail);
    EnableQuoteModes(this, mail);
    EnableControl(this, kHandleCheck, IsForumArea(m_strArea));
}

void CBoardUpWizardDlg::OnPostClicked()
{
    // Choosing an action replaces the title, including one already typed: a post starts empty, a
    // mail starts from the reply title.
    m_strTitle.Empty();
    SetDlgItemText(kTitleEdit, m_strTitle);
    UpdateControls();
}

void CBoardUpWizardDlg::OnMailClicked()
{
    m_strTitle = m_strReplyTitle;
    SetDlgItemText(kTitleEdit, m_strTitle);
    UpdateControls();
}

BOOL CBoardUpWizardDlg::CheckKey(const CString& key)
{
    // An empty key is allowed: "Yes" goes back to the combo to enter one, and any other answer
    // carries on without it.
    if (key.IsEmpty() && AfxMessageBox(IDS_10372, MB_YESNO) == IDYES) {
        GotoDlgCtrl(&m_KeyCombo);
        return FALSE;
    }
    // The length is in bytes, so 20 leaves room for ten double-byte characters.
    if (key.GetLength() > kMaxKey) {
        AfxMessageBox(IDS_10102);
        GotoDlgCtrl(&m_KeyCombo);
        return FALSE;
    }
    return TRUE;
}

CString CBoardUpWizardDlg::SigningHandle() const
{
    // The user name is the fallback. It gives way only when the box is checked, the forum is known
    // and a handle that is not empty is registered for this ID.
    CString handle = GetUserNameOf(m_strUserId);
    if (m_HandleCheck.GetCheck() == BST_CHECKED) {
        CString registered;
        const CForumData* forum = ForumOf(m_strArea);
        if (forum && forum->GetHandle(m_strUserId, registered) && !registered.IsEmpty())
            handle = registered;
    }
    return handle;
}

void CBoardUpWizardDlg::OnNext()
{
    // Fills m_strTitle, m_strUserId and m_nAction, which the steps below and both branches rely
    // on.
    if (!UpdateData(TRUE))
        return;
    CString key;
    m_KeyCombo.GetWindowText(key);
    const BOOL forumArea = IsForumArea(m_strArea);
    // Stored only in a forum: elsewhere the box is disabled and unchecked, and saving it would
    // overwrite the user's choice with 0.
    if (forumArea)
        GetQuilvexApp()->UseHandle = m_HandleCheck.GetCheck() == BST_CHECKED ? 1 : 0;
    if (!CheckWizardTitle(m_strTitle)) {
        GotoDlgCtrl(GetDlgItem(kTitleEdit));
        return;
    }
    const CString handle = forumArea ? SigningHandle() : GetUserNameOf(m_strUserId);
    if (m_nAction == kPostToBoard)
        PostToBoard(key, handle);
    else
        MailPoster(handle);
}

void CBoardUpWizardDlg::PostToBoard(const CString& key, const CString& handle)
{
    // Checked before page 2 opens, so a bad key is put right on this page.
    if (!CheckKey(key))
        return;
    CUpWizardPage2Dlg page2(this);
    page2.SetTexts(m_strUserId, m_strArea, m_strBoard, 0, "", "", handle, "");
    if (!RunWizardPage2(this, page2))
        return;
    // The text opens with the subject line: the title "Hello" gives "SUB:Hello", a line end, then
    // page 2's header and footer.
    const CString text = "SUB:" + m_strTitle + "\r\n" + page2.GetHeaderText() + page2.GetFooterText();
    auto* item = new CToDoItem;
    item->m_strUserID = m_strUserId;
    item->m_strArea = m_strArea;
    item->m_strSubArea = m_strBoard;
    item->m_nOpCode = kToDoBoardPost;
    item->m_strParam[0] = m_strTitle;
    item->m_strParam[1] = key;
    item->m_strExtra = page2.m_strQuoteMark;
    OpenWizardMessage(this, text, item);
}

void CBoardUpWizardDlg::MailPoster(const CString& handle)
{
    CUpWizardPage2Dlg page2(this);
    page2.SetTexts(m_strUserId, "MAIL", m_strUserId, 1, m_strPosterHandle, m_strPosterId, handle, "");
    if (!RunWizardPage2(this, page2))
        return;
    CWaitCursor wait;
    // Read and saved only after page 2 is accepted, so cancelling there leaves the stored mode
    // alone. Mode 1 quotes the selection, 2 the whole message, and any other nothing.
    const int mode = CheckedQuoteMode(this);
    GetQuilvexApp()->SetQuoteMode(mode);
    const CString source = mode == 1 ? m_strSelectedText : mode == 2 ? m_strWholeText : CString();
    CString text = "TO:" + m_strPosterId + "\r\nSUB:" + m_strTitle + "\r\n";
    // The handle line is added only when the sender asked for a handle in a forum; otherwise the
    // mail has just the TO and SUB lines before its body.
    if (IsForumArea(m_strArea) && m_HandleCheck.GetCheck() == BST_CHECKED)
        text += "FROM:" + handle + "\r\n";
    text += page2.GetHeaderText() + QuoteTextForPaste(source, page2.m_strQuoteMark) + page2.GetFooterText();
    auto* item = new CToDoItem;
    item->m_strUserID = m_strUserId;
    // The item is filed under mail and the sender's own ID, not under the board being read.
    item->m_strArea = "MAIL";
    item->m_strSubArea = m_strUserId;
    item->m_nOpCode = kToDoTextMailSend;
    item->m_strParam[0] = m_strPosterHandle;
    item->m_strParam[1] = m_strPosterId;
    item->m_strParam[2] = m_strTitle;
    item->m_strExtra = page2.m_strQuoteMark;
    OpenWizardMessage(this, text, item);
}

void CBoardUpWizardDlg::OnSendTextFile()
{
    if (!UpdateData(TRUE))
        return;
    CString key;
    m_KeyCombo.GetWindowText(key);
    if (!CheckKey(key))
        return;
    CStringList files;
    if (!ChooseUploadTextFiles(this, files))
        return;
    // A local pattern for all the chosen files. It carries the key but no title: m_strParam[0],
    // which PostToBoard fills, stays unset here, and the title edit is not checked.
    CToDoItem pattern;
    pattern.m_strUserID = m_strUserId;
    pattern.m_strArea = m_strArea;
    pattern.m_strSubArea = m_strBoard;
    pattern.m_nOpCode = kToDoBoardPost;
    pattern.m_strParam[1] = key;
    ReserveWizardTextFiles(this, files, pattern);
}
