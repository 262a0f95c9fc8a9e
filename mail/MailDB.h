#pragma once
// The mail database (MAILDB.DAT): per service user ID the mails the host listed as waiting and not
// yet received, and the ID's mail options that the sessions obey.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"

enum MailReceiveKind : WORD {
    kReceiveText = 0x01,
    kReceiveBinary = 0x02,
    kReceiveNaplps = 0x04,
    kReceiveAddressBook = 0x08,
};

enum AbsenceNoticeState : int { kAbsenceNotRegistered = 0, kAbsenceRegistered = 1, kAbsenceUnknown = 2 };

class CMailData : public CObject {
    DECLARE_SERIAL(CMailData)
public:
    // The options start from the current settings.
    CMailData();
    void Serialize(CArchive& ar) override;

    // A complete new-mail list follows: the waiting list empties and the time stamp is now.
    void SetNow();
    void AddWaitingMail(const char* key);
    void Remove(const char* key);
    BOOL Contains(const char* key) const;

    CString m_strUserID;
    CTime m_Time;
    CStringList m_WaitingMails;
    int m_nAbsenceNotice = kAbsenceUnknown;
    CStringList m_SmchkIDs;
    int m_nNoMail = 0;
    WORD m_wReceiveKinds = 0;
    int m_nDeleteAfterReading = 0;
    int m_nListWithoutUnread = 0;
    int m_nReserved = 0;
    int m_nCompressSentBook = 1;
    int m_nUnconfirmedSent = 1;
    int m_nNewMailSystem = 0;
};

// One record per user ID, in the order created; the list owns them.
class CMailList : public CObList {
    DECLARE_SERIAL(CMailList)
public:
    CMailList() = default;
    ~CMailList() override;
    CMailList(const CMailList&) = delete;
    CMailList& operator=(const CMailList&) = delete;
    void Serialize(CArchive& ar) override;

    // The ID's record (exact, case-sensitive), made with the current settings when missing.
    CMailData* Find(const char* userId);
    BOOL LoadSave(BOOL bStore);
    void DeleteAll();
};
