/*
 * Gathers what the user wants to send, a new post, a comment or a mail, and turns it into a
 * message text with a to-do item. SetTarget must come before the dialog opens, because
 * OnInitDialog chooses the action and the titles from its values. Each change of the action or the
 * title goes through UpdateControls, which reads the controls back and enables what fits. OnNext
 * runs page 2 and passes its header, footer and quote mark to Reserve, while OnTextFile goes past
 * page 2 and reserves files directly.
 */
#include "editor/UpWizardDlg.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "core/AreaCodes.h"
#include "core/TextUtils.h"
#include "editor/UpWizardPage2Dlg.h"
#include "editor/WizardSupport.h"
#include "mail/ResTitleFormatList.h"
#include "platform/win/AfxControls.h"

namespace {
constexpr int kOwnIdCombo = 892;
constexpr int kNewPostRadio = 208;
constexpr int kCommentRadio = 209;
constexpr int kMailRadio = 212;
constexpr int kTitleEdit = 219;
constexpr int kTargetLabel = 233;
constexpr int kCommentLabel = 234;
constexpr int kMailLabel = 235;
constexpr int kHandleCheck = 501;
constexpr int kNextButton = 221;
constexpr int kTextFileButton = 486;
// A forum article's first three lines are its header lines, never quoted whole.
constexpr int kArticleHeaderLines = 3;
} // namespace

BEGIN_MESSAGE_MAP(CUpWizardDlg, CQvxDialog)
    ON_BN_CLICKED(kNewPostRadio, OnActionChanged)
    ON_BN_CLICKED(kCommentRadio, OnActionChanged)
    ON_BN_CLICKED(kMailRadio, OnActionChanged)
    ON_EN_CHANGE(kTitleEdit, UpdateControls)
    ON_BN_CLICKED(kNextButton, OnNext)
    ON_BN_CLICKED(kTextFileButton, OnTextFile)
END_MESSAGE_MAP()

CUpWizardDlg::CUpWizardDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CUpWizardDlg::SetTarget(const CString& area, const CString& subArea, const CString& sourceNumber,
                             const CString& partnerId, const CString& partnerHandle, const CString& sourceTitle,
                             const CString& wholeText, const CString& selection, const CString& id1,
                             const CString& handle1, const CString& id2, const CString& handle2,
                             const CString& id3, const CString& handle3)
{
    m_strArea = area;
    m_strSubArea = subArea;
    m_strSourceNumber = sourceNumber;
    m_strPartnerId = partnerId;
    m_strPartnerHandle = partnerHandle;
    m_strWholeText = wholeText;
    m_strSelection = selection;
    m_strID1 = id1;
    m_strHandle1 = handle1;
    m_strID2 = id2;
    m_strHandle2 = handle2;
    m_strID3 = id3;
    m_strHandle3 = handle3;
    // Made once here, so that OnActionChanged can put it back whenever the user returns to a
    // comment or a mail.
    m_strReplyTitle = MakeWizardReplyTitle(area, subArea, sourceTitle);
}

void CUpWizardDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kOwnIdCombo, m_OwnIdCombo);
    // The index counts the radio buttons of the group from 0, so their order must match the Action
    // values.
    DDX_Radio(pDX, kNewPostRadio, m_nAction);
    DDX_CBString(pDX, kOwnIdCombo, m_strOwnId);
    DDX_Text(pDX, kTitleEdit, m_strTitle);
}

BOOL CUpWizardDlg::OnInitDialog()
{
    // Comes first, because its data exchange attaches m_OwnIdCombo, which is filled below.
    const BOOL result = CQvxDialog::OnInitDialog();
    SetDlgItemText(kTargetLabel, m_strArea + " " + GetSubAreaDisplayName(m_strSubArea, m_strArea));
    SetDlgItemText(kCommentLabel, m_strSourceNumber);
    SetDlgItemText(kMailLabel, m_strPartnerId);
    // Without a source number there is no article to answer, which leaves the new post as the only
    // action.
    const BOOL answering = !m_strSourceNumber.IsEmpty();
    m_nAction = answering ? kComment : kNewPost;
    EnableControl(this, kCommentRadio, answering);
    EnableControl(this, kMailRadio, answering);
    CheckQuoteMode(this, GetQuilvexApp()->GetQuoteMode(m_strSelection));
    CheckDlgButton(kHandleCheck, GetQuilvexApp()->UseHandle != 0 ? BST_CHECKED : BST_UNCHECKED);
    // Writes m_nAction to the radio buttons before OnActionChanged reads them back. The combo is
    // filled in between, so the same reading takes the own ID from it.
    UpdateData(FALSE);
    FillUserIdCombo(&m_OwnIdCombo, m_strID1);
    OnActionChanged();
    return result;
}

void CUpWizardDlg::OnActionChanged()
{
    UpdateData(TRUE);
    // A change of action replaces the title, even one the user has typed.
    m_strTitle = m_nAction == kNewPost ? CString() : m_strReplyTitle;
    SetDlgItemText(kTitleEdit, m_strTitle);
    UpdateControls();
}

// Next needs a title, text files can't go by mail, quoting needs an answered article, and the
// handle box applies to mail alone.
void CUpWizardDlg::UpdateControls()
{
    UpdateData(TRUE);
    EnableControl(this, kNextButton, !m_strTitle.IsEmpty());
    EnableControl(this, kTextFileButton, m_nAction != kMailAuthor);
    EnableQuoteModes(this, m_nAction != kNewPost);
    EnableControl(this, kHandleCheck, m_nAction == kMailAuthor);
}

// The first matching pair wins. If none matches, page 2 gets an empty handle and looks up the
// user's name instead.
CString CUpWizardDlg::OwnHandle() const
{
    if (m_strOwnId == m_strID1)
        return m_strHandle1;
    if (m_strOwnId == m_strID2)
        return m_strHandle2;
    if (m_strOwnId == m_strID3)
        return m_strHandle3;
    return CString();
}

// Mode 1 quotes the selection and mode 2 the article without its header lines; other modes quote
// nothing.
CString CUpWizardDlg::QuotedText(int mode) const
{
    if (mode == 1)
        return m_strSelection;
    if (mode == 2)
        return TextAfterLines(m_strWholeText, kArticleHeaderLines);
    return CString();
}

void CUpWizardDlg::OnNext()
{
    if (!UpdateData(TRUE))
        return;
    const CString ownHandle = OwnHandle();
    if (!CheckWizardTitle(m_strTitle))
        return;
    CUpWizardPage2Dlg page2(this);
    // A new post passes reply 0 and no partner. A mail uses "MAIL" as the area and the own ID as
    // the sub-area, so page 2 keeps its template choice apart from those of the forum rooms.
    if (m_nAction == kNewPost)
        page2.SetTexts(m_strOwnId, m_strArea, m_strSubArea, 0, "", "", ownHandle, m_strSourceNumber);
    else if (m_nAction == kComment)
        page2.SetTexts(m_strOwnId, m_strArea, m_strSubArea, 1, m_strPartnerHandle, m_strPartnerId, ownHandle,
                       m_strSourceNumber);
    else
        page2.SetTexts(m_strOwnId, "MAIL", m_strOwnId, 1, m_strPartnerHandle, m_strPartnerId, ownHandle,
                       m_strSourceNumber);
    if (!RunWizardPage2(this, page2))
        return;
    CWaitCursor wait;
    Reserve(page2.GetHeaderText(), page2.GetFooterText(), page2.m_strQuoteMark, ownHandle);
}

void CUpWizardDlg::Reserve(const CString& header, const CString& footer, const CString& quoteMark,
                           const CString& ownHandle)
{
    CString quoted;
    // A new post leaves the remembered quote mode as it is. For the other actions the mode is
    // stored, and OnInitDialog asks for it the next time.
    if (m_nAction != kNewPost) {
        const int mode = CheckedQuoteMode(this);
        GetQuilvexApp()->SetQuoteMode(mode);
        quoted = QuoteTextForPaste(QuotedText(mode), quoteMark);
    }
    // Not deleted here: the pointer goes to OpenWizardMessage together with the text.
    auto* item = new CToDoItem;
    item->m_strUserID = m_strOwnId;
    item->m_strExtra = quoteMark;
    CString text;
    if (m_nAction == kMailAuthor) {
        const BOOL signWithHandle = IsDlgButtonChecked(kHandleCheck) != 0;
        item->m_strArea = "MAIL";
        item->m_strSubArea = m_strOwnId;
        item->m_nOpCode = kToDoTextMailSend;
        item->m_strParam[0] = m_strPartnerHandle;
        item->m_strParam[1] = m_strPartnerId;
        item->m_strParam[2] = m_strTitle;
        // The mail's header lines come first, each ended by CR LF, and the handle line only if the
        // box is checked.
        text = "TO:" + m_strPartnerId + "\r\nSUB:" + m_strTitle + "\r\n";
        if (signWithHandle)
            text += "FROM:" + ownHandle + "\r\n";
        text += header + quoted + footer;
        // Remembered for the check box in the next OnInitDialog.
        GetQuilvexApp()->UseHandle = signWithHandle ? 1 : 0;
    } else {
        item->m_strArea = m_strArea;
        item->m_strSecondKey = m_strSubArea;
        item->m_strSubArea = m_strSubArea;
        item->m_nOpCode = kToDoPost;
        CString answered;
        GetDlgItemText(kCommentLabel, answered);
        // A comment on article 123 gives "RE:123" and a new post "RE:NON". The same string is also
        // the second line of the text.
        item->m_strParam[0] = m_nAction == kComment ? "RE:" + answered : CString("RE:NON");
        item->m_strParam[1] = m_strTitle;
        text = "SUB:" + m_strTitle + "\r\n" + item->m_strParam[0] + "\r\n" + header + quoted + footer;
    }
    OpenWizardMessage(this, text, item);
}

void CUpWizardDlg::OnTextFile()
{
    // Brings the chosen own ID into m_strOwnId for the pattern below.
    UpdateData(TRUE);
    CStringList files;
    if (!ChooseUploadTextFiles(this, files))
        return;
    // Holds what the files have in common: the ID, the room and the kind of job. It has no title,
    // since none is shared.
    CToDoItem pattern;
    pattern.m_strUserID = m_strOwnId;
    pattern.m_strArea = m_strArea;
    pattern.m_strSecondKey = m_strSubArea;
    pattern.m_strSubArea = m_strSubArea;
    pattern.m_nOpCode = kToDoPost;
    ReserveWizardTextFiles(this, files, pattern);
}
