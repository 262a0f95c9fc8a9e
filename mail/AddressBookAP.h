#pragma once
// The address book on the host ("ADD" at "MAIL>"): the reserved changes of one ID carried out one
// after another in the book's menu, each by its own child, and the whole book read back into
// MAIL\<ID>.ADD at the end of every such run. The children start and end at the menu's "＞"; the read
// ends at "MAIL>".
#include "mail/MailAutoPilot.h"
#include "platform/base/Collections.h"
#include "store/OutputFile.h"

class CToDoItem;
class CToDoList;

// The address file's closing line of the host's listing begins with this (12 bytes).
inline constexpr char kAddressListEnd[] = " (1:一覧表示";

class CAddressBookAP : public CMailAutoPilot<CAddressBookAP> {
    DECLARE_DYNAMIC(CAddressBookAP)
public:
    // current is the executor's position of the item that made it; next is left at the first item
    // not taken. Items carried out leave runList.
    CAddressBookAP(CToDoList* runList, POSITION* current, POSITION* next);
    AutoPilotResult FirstStep() override;

    static BOOL IsAddressBookCode(int code) { return code >= 160 && code <= 223; }

protected:
    AutoPilotResult EnteredStep();
    AutoPilotResult MenuStep();
    AutoPilotResult NextItemStep();
    AutoPilotResult ItemEndedStep();
    AutoPilotResult MailLeftStep();
    AutoPilotResult ReceivedStep();
    AutoPilotResult MenuAgainStep();
    AutoPilotResult ItemResult(BOOL succeeded);
    AutoPilotResult ReadEndedStep();

    CToDoList* m_pRunList;
    CToDoItem* m_pItem = nullptr;
    POSITION* m_pCurrent;
    POSITION* m_pNext;
    BOOL m_bReceived = FALSE;
};

// The group-list part that deleting and changing share: the host lists the groups as
// "nnn: name"; the group's number is taken, a "◆" line logged with the operation's error.
template <class T> class CAddressGroupAP : public CMailAutoPilot<T> {
protected:
    CAddressGroupAP(const CString& group, UINT groupError)
        : m_strUserId(CurrentMailId()), m_strGroup(group), m_nGroupError(groupError)
    {
    }
    // After the menu choice's echo the host lists the groups: the flags cleared, then next runs at
    // the list's "＞".
    AutoPilotResult SkipEchoFindGroup(AutoPilotResult (T::*next)())
    {
        m_bError = 0;
        m_nGroup = 0;
        m_pfnAfterGroups = next;
        return this->SkipLine(&CAddressGroupAP::GroupLineStep);
    }
    // The detail 1 of the operation's error.
    virtual CString Detail() const = 0;
    // The decimal number at the start of a list line (blanks skipped); 0 when there is none, and
    // held at INT_MAX instead of overflowing.
    static int LeadingNumber(const CString& line);
    // The ID of an entry line: from byte 5 up to its first blank.
    static CString EntryId(const CString& line);

    CString m_strUserId;
    CString m_strGroup;
    UINT m_nGroupError;
    int m_bError = 0;
    int m_nGroup = 0;

private:
    AutoPilotResult GroupLineStep()
    {
        const CString& text = this->m_strText;
        if (text == "＞")
            return (static_cast<T*>(this)->*m_pfnAfterGroups)();
        if (!this->m_bLineComplete)
            return AP_RUNNING;
        if (text.Left(2) == "◆") {
            ErrorLog(m_nGroupError, "MAIL", m_strUserId, Detail(), text);
            m_bError = 1;
        }
        if (text.GetLength() > 5 && text[3] == ':' && text.Mid(5) == m_strGroup)
            m_nGroup = LeadingNumber(text);
        return AP_RUNNING;
    }

    AutoPilotResult (T::*m_pfnAfterGroups)() = nullptr;
};

// Deletes members of a group, or with no IDs the whole group.
class CAddressBookDelAP : public CAddressGroupAP<CAddressBookDelAP> {
    DECLARE_DYNAMIC(CAddressBookDelAP)
public:
    CAddressBookDelAP(const CString& group, const CString& ids);
    AutoPilotResult FirstStep() override;

protected:
    CString Detail() const override;
    AutoPilotResult GroupsStep();
    AutoPilotResult EntryLineStep();
    AutoPilotResult EntriesDoneStep();
    AutoPilotResult ConfirmStep();
    AutoPilotResult FailedAtMenuStep();
    AutoPilotResult ConfirmEchoStep();

    CString m_strIds;
    CStringList m_ids;
    CString m_strEntries;
};

// Gives a member a new ID, or with no member ID the group a new name.
class CAddressBookChangeAP : public CAddressGroupAP<CAddressBookChangeAP> {
    DECLARE_DYNAMIC(CAddressBookChangeAP)
public:
    CAddressBookChangeAP(const CString& group, const CString& member, const CString& value);
    AutoPilotResult FirstStep() override;

protected:
    CString Detail() const override;
    AutoPilotResult GroupsStep();
    AutoPilotResult EntryLineStep();
    AutoPilotResult EntriesDoneStep();
    AutoPilotResult ValuePromptStep();
    AutoPilotResult ValueEchoStep();
    AutoPilotResult ValueAnswerStep();
    AutoPilotResult RefusedPromptStep();
    AutoPilotResult ConfirmStep();
    AutoPilotResult FailedAtMenuStep();
    AutoPilotResult DoneAtMenuStep();

    CString m_strMember;
    CString m_strValue;
    int m_nEntry = 0;
};

// Adds IDs to a group (a new one or one that exists).
class CAddressBookAddAP : public CMailAutoPilot<CAddressBookAddAP> {
    DECLARE_DYNAMIC(CAddressBookAddAP)
public:
    CAddressBookAddAP(const CString& group, const CString& ids);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult ChoiceEchoStep();
    AutoPilotResult ChoiceAnswerStep();
    AutoPilotResult NamePromptStep();
    AutoPilotResult NameEchoStep();
    AutoPilotResult KindPromptStep();
    AutoPilotResult KindEchoStep();
    AutoPilotResult IdPromptStep();
    AutoPilotResult IdEchoStep();
    AutoPilotResult IdAnswerStep();
    AutoPilotResult ConfirmPromptStep();
    AutoPilotResult ConfirmEchoStep();
    AutoPilotResult ConfirmAnswerStep();
    AutoPilotResult EndEchoStep();
    AutoPilotResult EndPromptStep();
    AutoPilotResult EndSecondEchoStep();
    AutoPilotResult FailedAtMenuStep();
    AutoPilotResult DoneAtMenuStep();
    CString Detail(const CString& ids) const;

    CString m_strUserId;
    CString m_strGroup;
    CString m_strIds;
    CStringList m_ids;
    CString m_strId;
};

// Reads the whole book into MAIL\<ID>.ADD. The lines go to a side file first, which replaces the
// address file only at the host's closing line (or, empty, at the host's refusal): a listing broken
// off leaves the address file as it was.
class CAddressBookReadAP : public CMailAutoPilot<CAddressBookReadAP> {
    DECLARE_DYNAMIC(CAddressBookReadAP)
public:
    CAddressBookReadAP();
    ~CAddressBookReadAP() override;
    AutoPilotResult FirstStep() override;

    CString AddressPath() const { return "MAIL\\" + m_strUserId + ".ADD"; }
    CString SidePath() const { return "MAIL\\" + m_strUserId + ".AD$"; }

protected:
    AutoPilotResult ChoiceEchoStep();
    AutoPilotResult ChoiceAnswerStep();
    AutoPilotResult ListPromptStep();
    AutoPilotResult ListEchoStep();
    AutoPilotResult ListLineStep();
    AutoPilotResult EndPromptStep();
    AutoPilotResult LeftStep();
    AutoPilotResult DoneStep() { return AP_DONE; }
    // The side file closed and put in place of the address file; FALSE (logged) when it cannot be.
    BOOL Commit();

    CString m_strUserId;
    COutputFile m_file;
};
