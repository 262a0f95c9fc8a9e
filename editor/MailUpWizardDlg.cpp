/*
 * Gathers action, type, destination, title and sender of a mail and turns them into a reservation.
 * SetSysopMail can preset the page, OnInitDialog puts the presets into the controls, and
 * UpdateControls rereads the controls after a change and lets ShowText or ShowBinary set which
 * ones are usable. Text mail leaves through OnNext, which runs the second page, composes the
 * message and opens it with its reservation. Binary mail is reserved at once by OnReserveBinary,
 * and OnTextFile reserves chosen text files. m_nDestKind keeps mail to a forum's SYSOP apart from
 * mail to given addresses.
 */
#include "editor/MailUpWizardDlg.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/TextUtils.h"
#include "editor/UpWizardPage2Dlg.h"
#include "editor/WizardSupport.h"
#include "editor/WizardTemplate.h"
#include "mail/WhosWhoDlg.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/ForumList.h"

namespace {
constexpr int kForumCombo = 177;
constexpr int kFromCombo = 488;
constexpr int kDeleteFromButton = 489;
constexpr int kFromLabel = 490;
constexpr int kTextFileButton = 486;
constexpr int kFileLabel = 335;
constexpr int kNameEdit = 264;
constexpr int kBinaryOkButton = 162;
constexpr int kReplyLabel = 231;
constexpr int kNextButton = 221;
constexpr int kDestinationEdit = 214;
constexpr int kTitleEdit = 219;
constexpr int kSelectButton = 217;
constexpr int kBrowseButton = 215;
constexpr int kFileEdit = 102;
constexpr int kOwnIdCombo = 892;
constexpr int kNewMailRadio = 225;
constexpr int kReplyRadio = 226;
constexpr int kTextRadio = 227;
constexpr int kBinaryRadio = 213;
constexpr int kGivenRadio = 974;
constexpr int kSysopRadio = 976;
// A stored mail's first four lines are its header lines, never quoted whole.
constexpr int kMailHeaderLines = 4;
constexpr int kMaxChosenMembers = 10;
constexpr const char* kSysopSuffix = " SYSOP";
} // namespace

BEGIN_MESSAGE_MAP(CMailUpWizardDlg, CQvxDialog)
    ON_BN_CLICKED(kNewMailRadio, OnActionChanged)
    ON_BN_CLICKED(kReplyRadio, OnActionChanged)
    ON_BN_CLICKED(kTextRadio, UpdateControls)
    ON_BN_CLICKED(kBinaryRadio, UpdateControls)
    ON_BN_CLICKED(kGivenRadio, UpdateControls)
    ON_BN_CLICKED(kSysopRadio, UpdateControls)
    ON_EN_CHANGE(kFileEdit, UpdateControls)
    ON_EN_CHANGE(kTitleEdit, UpdateControls)
    ON_EN_CHANGE(kDestinationEdit, UpdateControls)
    ON_BN_CLICKED(kBinaryOkButton, OnReserveBinary)
    ON_BN_CLICKED(kNextButton, OnNext)
    ON_BN_CLICKED(kBrowseButton, OnBrowse)
    ON_BN_CLICKED(kSelectButton, OnSelectMember)
    ON_BN_CLICKED(kTextFileButton, OnTextFile)
    ON_BN_CLICKED(kDeleteFromButton, OnDeleteFrom)
    ON_CBN_SELCHANGE(kOwnIdCombo, OnUserIdChanged)
END_MESSAGE_MAP()

CMailUpWizardDlg::CMailUpWizardDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

CString CMailUpWizardDlg::BuildToLines(const CString& destination)
{
    // The :: picks the free function; without it the member would call itself without end.
    // IsSeparateAddress below does the same.
    return ::BuildToLines(destination);
}

BOOL CMailUpWizardDlg::IsSeparateAddress(const CString& address)
{
    return ::IsSeparateAddress(address);
}

void CMailUpWizardDlg::SetSysopMail(const CString& destination, const CString& name, const CString& sourceTitle,
                                    const CString& sourceText, const CString& selection, const CString& ownId,
                                    const char* sysopForum, BOOL selectAllowed)
{
    m_strDestination = destination;
    m_strName = name;
    m_strSourceText = sourceText;
    m_strSelection = selection;
    m_strPresetOwnId = ownId;
    m_nSelectAllowed = selectAllowed ? 1 : 0;
    m_nReplyPossible = sourceTitle.IsEmpty() ? 0 : 1;
    if (m_nReplyPossible)
        m_strReplyTitle = MakeWizardReplyTitle("MAIL", "", sourceTitle);
    m_nDestKind = kGivenDestination;
    // A forum given by the caller takes precedence and skips the derivation from the name below.
    if (sysopForum && *sysopForum) {
        m_nDestKind = kForumSysop;
        m_strSysopForum = sysopForum;
        return;
    }
    // A reply to a forum's SYSOP goes back to that SYSOP, when the sender's name can be an area.
    const int suffix = name.Find(kSysopSuffix);
    CString why;
    // With the name "FABC SYSOP", Find gives 4 and the forum becomes FABC if CheckAreaName accepts
    // it. A suffix at 0 leaves no forum name and -1 means no suffix, so both keep the given
    // destination.
    if (destination.IsEmpty() && suffix > 0 && CheckAreaName(name.Left(suffix), why)) {
        m_nDestKind = kForumSysop;
        m_strSysopForum = name.Left(suffix);
    }
}

void CMailUpWizardDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kForumCombo, m_ForumCombo);
    DDX_Control(pDX, kFromCombo, m_FromCombo);
    DDX_Control(pDX, kOwnIdCombo, m_OwnIdCombo);
    DDX_Radio(pDX, kNewMailRadio, m_nAction);
    // DDX_Radio numbers the buttons of a group in tab order from the one named here, not by ID, so
    // the dialog template must keep kTextRadio at the head of its group although its ID is higher
    // than that of kBinaryRadio.
    DDX_Radio(pDX, kTextRadio, m_nType);
    DDX_CBString(pDX, kOwnIdCombo, m_strOwnId);
    DDX_Radio(pDX, kGivenRadio, m_nDestKind);
    DDX_Text(pDX, kDestinationEdit, m_strDestination);
    DDX_Text(pDX, kNameEdit, m_strName);
    DDX_Text(pDX, kTitleEdit, m_strTitle);
    DDX_Text(pDX, kFileEdit, m_strFile);
    DDX_CBString(pDX, kFromCombo, m_strFrom);
}

BOOL CMailUpWizardDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // Loaded before OnUserIdChanged below asks m_Senders for the history of the selected ID.
    m_Senders.Load();
    SetDlgItemText(kReplyLabel, m_strDestination);
    if (!m_nReplyPossible) {
        EnableControl(this, kReplyRadio, FALSE);
        m_nAction = kNewMail;
    } else {
        m_strTitle = m_strReplyTitle;
        m_nAction = kReply;
    }
    m_nType = kTextMail;
    CheckQuoteMode(this, GetQuilvexApp()->GetQuoteMode(m_strSelection));
    m_nDestKind = m_strSysopForum.IsEmpty() ? kGivenDestination : kForumSysop;
    // The presets go out before the ID combo is filled, because DDX_CBString would otherwise write
    // the still unset m_strOwnId over the selection. OnUserIdChanged then reads the selected ID
    // back and fills the sender list.
    UpdateData(FALSE);
    FillUserIdCombo(&m_OwnIdCombo, m_strPresetOwnId);
    OnUserIdChanged();
    if (const CForumList* list = GetQuilvexApp()->m_pForumList.get()) {
        for (POSITION pos = list->GetHeadPosition(); pos;)
            m_ForumCombo.AddString(static_cast<const CForumData*>(list->GetNext(pos))->m_strName);
    }
    // FindStringExact gives -1 for a forum missing from the list, which clears the selection;
    // SelectedSysopForum then fails, and neither OnNext nor OnTextFile goes on with a SYSOP mail.
    m_ForumCombo.SetCurSel(m_strSysopForum.IsEmpty() ? 0 : m_ForumCombo.FindStringExact(-1, m_strSysopForum));
    UpdateControls();
    return result;
}

void CMailUpWizardDlg::ShowText(BOOL mailToSysop)
{
    for (int id : {kFileLabel, kFileEdit, kBrowseButton})
        ShowControl(this, id, FALSE);
    for (int id : {kFromLabel, kFromCombo, kDeleteFromButton})
        ShowControl(this, id, TRUE);
    for (int id : {kDestinationEdit, kNameEdit, kSelectButton})
        ShowControl(this, id, !mailToSysop);
    EnableControl(this, kSelectButton, m_nSelectAllowed != 0);
    // Next needs a title and, unless the mail goes to a SYSOP, a destination. The enabled state
    // matters beyond the display, since OnOK uses it to choose the action.
    EnableControl(this, kNextButton, !m_strTitle.IsEmpty() && (mailToSysop || !m_strDestination.IsEmpty()));
    EnableControl(this, kBinaryOkButton, FALSE);
    SetDefID(kNextButton);
    EnableControl(this, kTextFileButton, TRUE);
    EnableQuoteModes(this, m_nAction == kReply);
    EnableControl(this, kSysopRadio, TRUE);
    ShowControl(this, kForumCombo, IsDlgButtonChecked(kSysopRadio) != 0);
}

void CMailUpWizardDlg::ShowBinary()
{
    // kSelectButton keeps the enabled state set by ShowText, which runs first because the page
    // opens with kTextMail.
    for (int id : {kFileLabel, kFileEdit, kBrowseButton, kDestinationEdit, kNameEdit, kSelectButton})
        ShowControl(this, id, TRUE);
    for (int id : {kFromLabel, kFromCombo, kDeleteFromButton})
        ShowControl(this, id, FALSE);
    EnableControl(this, kBinaryOkButton,
                  !m_strDestination.IsEmpty() && !m_strTitle.IsEmpty() && !m_strFile.IsEmpty());
    EnableControl(this, kNextButton, FALSE);
    SetDefID(kBinaryOkButton);
    EnableControl(this, kTextFileButton, FALSE);
    EnableQuoteModes(this, FALSE);
    // A binary mail always goes to the destination of the edit.
    CheckRadioButton(kGivenRadio, kSysopRadio, kGivenRadio);
    // UpdateControls has already read the radios, so the member is set by hand to match the button
    // just checked.
    m_nDestKind = kGivenDestination;
    EnableControl(this, kSysopRadio, FALSE);
    ShowControl(this, kForumCombo, FALSE);
}

void CMailUpWizardDlg::UpdateControls()
{
    UpdateData(TRUE);
    if (m_nType == kBinaryMail)
        ShowBinary();
    else
        ShowText(m_nDestKind == kForumSysop);
}

void CMailUpWizardDlg::OnActionChanged()
{
    UpdateData(TRUE);
    // Changing the action discards a typed title: a reply gets the prepared one, while a new mail
    // starts empty and so has Next disabled until a title is typed.
    m_strTitle = m_nAction == kReply ? m_strReplyTitle : CString();
    SetDlgItemText(kTitleEdit, m_strTitle);
    UpdateControls();
}

void CMailUpWizardDlg::FillSenders()
{
    if (m_pSenders)
        FillHistoryCombo(&m_FromCombo, *m_pSenders);
    else
        m_FromCombo.ResetContent();
}

void CMailUpWizardDlg::OnUserIdChanged()
{
    UpdateData(TRUE);
    if (m_strOwnId.IsEmpty())
        return;
    m_pSenders = m_Senders.GetSenders(m_strOwnId);
    FillSenders();
}

// Runs the action whose button is enabled. ShowText and ShowBinary each disable the other's
// button, so at most one branch applies; with both disabled nothing happens and the page stays
// open, as the base OnOK is not called.
void CMailUpWizardDlg::OnOK()
{
    CWnd* binary = GetDlgItem(kBinaryOkButton);
    CWnd* next = GetDlgItem(kNextButton);
    if (binary && binary->IsWindowEnabled())
        OnReserveBinary();
    else if (next && next->IsWindowEnabled())
        OnNext();
}

BOOL CMailUpWizardDlg::SelectedSysopForum(CString& forum) const
{
    if (m_ForumCombo.GetCurSel() < 0)
        return FALSE;
    m_ForumCombo.GetLBText(m_ForumCombo.GetCurSel(), forum);
    return TRUE;
}

void CMailUpWizardDlg::OnNext()
{
    if (!UpdateData(TRUE))
        return;
    CString forum;
    // A SYSOP mail needs a forum chosen in the combo; for a given destination forum stays empty
    // and NewTextReservation does not use it.
    if (m_nDestKind == kForumSysop && !SelectedSysopForum(forum))
        return;
    if (!CheckWizardTitle(m_strTitle))
        return;
    if (m_pSenders)
        m_pSenders->SelectOrAdd(m_strFrom);
    // The sender history is saved before page 2 runs, so a new sender is kept even if that page is
    // cancelled.
    m_Senders.Save();
    CUpWizardPage2Dlg page2(this);
    page2.SetTexts(m_strOwnId, "MAIL", m_strOwnId, m_nAction == kReply ? 1 : 0, m_strName, m_strDestination,
                   m_strFrom, "");
    if (!RunWizardPage2(this, page2))
        return;
    CWaitCursor wait;
    const CString text = MessageText(page2.GetHeaderText(), page2.GetFooterText(), page2.m_strQuoteMark);
    CToDoItem* item = NewTextReservation(forum, page2.m_strQuoteMark);
    OpenWizardMessage(this, text, item);
}

CString CMailUpWizardDlg::MessageText(const CString& header, const CString& footer, const CString& quoteMark)
{
    CString quoted;
    if (m_nAction == kReply) {
        const int mode = CheckedQuoteMode(this);
        GetQuilvexApp()->SetQuoteMode(mode);
        // Mode 1 quotes the selection, mode 2 the whole mail without its header lines, and other
        // modes nothing.
        const CString source =
            mode == 1 ? m_strSelection : mode == 2 ? TextAfterLines(m_strSourceText, kMailHeaderLines) : CString();
        quoted = QuoteTextForPaste(source, quoteMark);
    }
    // A SYSOP mail gets no address lines, so with the title Hello and no sender its text is
    // SUB:Hello and a CRLF, then header, quote and footer.
    CString text = m_nDestKind == kForumSysop ? CString() : BuildToLines(m_strDestination);
    text += "SUB:" + m_strTitle + "\r\n";
    if (!m_strFrom.IsEmpty())
        text += "FROM:" + m_strFrom + "\r\n";
    return text + header + quoted + footer;
}

CToDoItem* CMailUpWizardDlg::NewTextReservation(const CString& sysopForum, const CString& quoteMark) const
{
    auto* item = new CToDoItem;
    item->m_strUserID = m_strOwnId;
    item->m_strParam[2] = m_strTitle;
    item->m_strExtra = quoteMark;
    if (m_nDestKind == kForumSysop) {
        // The forum itself is the area here, and the name and destination slots stay unset, unlike
        // mail to given addresses.
        item->m_strArea = sysopForum;
        item->m_nOpCode = kToDoSysopMail;
    } else {
        item->m_strArea = "MAIL";
        item->m_strSubArea = m_strOwnId;
        item->m_nOpCode = kToDoTextMailSend;
        item->m_strParam[0] = m_strName;
        item->m_strParam[1] = m_strDestination;
    }
    return item;
}

void CMailUpWizardDlg::OnReserveBinary()
{
    if (!UpdateData(TRUE))
        return;
    if (!CheckWizardTitle(m_strTitle))
        return;
    CToDoItem* item = NewUserAreaItem(m_strOwnId, "MAIL", kToDoBinaryMailSend);
    item->m_strParam[0] = m_strName;
    item->m_strParam[1] = m_strDestination;
    item->m_strParam[2] = m_strTitle;
    item->m_strParam[3] = m_strFile;
    // EndDialog only marks the dialog as finished; the handler runs on, so the item is still added
    // afterwards.
    EndDialog(IDOK);
    AddReservation(item);
}

void CMailUpWizardDlg::OnBrowse()
{
    CString path;
    // Setting the text of a single-line edit sends EN_CHANGE, so UpdateControls runs and can
    // enable the OK button for binary mail.
    if (ChooseUploadFile(this, path))
        SetDlgItemText(kFileEdit, path);
}

INT_PTR CMailUpWizardDlg::RunWhosWho(CWhosWhoDlg& dialog)
{
    return dialog.DoModal();
}

void CMailUpWizardDlg::OnSelectMember()
{
    CWhosWhoDlg members(TRUE, kMaxChosenMembers, IDS_162, IDS_163, this);
    if (RunWhosWho(members) != IDOK)
        return;
    SetDlgItemText(kDestinationEdit, members.m_strIds);
    SetDlgItemText(kNameEdit, members.m_strNames);
}

void CMailUpWizardDlg::OnTextFile()
{
    if (!UpdateData(TRUE))
        return;
    CString forum;
    if (m_nDestKind == kForumSysop && !SelectedSysopForum(forum))
        return;
    CStringList files;
    if (!ChooseUploadTextFiles(this, files))
        return;
    // The pattern carries only the user ID, the area and the operation; title, name and
    // destination typed on this page are not put into it, and the title is not checked.
    CToDoItem pattern;
    pattern.m_strUserID = m_strOwnId;
    if (m_nDestKind == kForumSysop) {
        pattern.m_strArea = forum;
        pattern.m_nOpCode = kToDoSysopMail;
    } else {
        pattern.m_strArea = "MAIL";
        pattern.m_strSubArea = m_strOwnId;
        pattern.m_nOpCode = kToDoTextMailSend;
    }
    ReserveWizardTextFiles(this, files, pattern, TRUE);
}

void CMailUpWizardDlg::OnDeleteFrom()
{
    CString from;
    GetDlgItemText(kFromCombo, from);
    if (!m_pSenders)
        return;
    // The list is changed first and the combo then refilled from it. This method does not call
    // Save; OnNext does.
    m_pSenders->Remove(from);
    FillSenders();
}
