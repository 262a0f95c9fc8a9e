#pragma once
// MODEM.DAT: the named modems of the older access data. Only the conversion of the older
// access-point files reads it, to fill COM-port access methods; nothing writes it any more.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CModemData : public CObject {
    DECLARE_SERIAL(CModemData)
public:
    CModemData() = default;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    CString m_strComPort;       // a port name for CSerialLine::Open
    DWORD m_dwTransferRate = 0; // bits per second
    int m_nLineType = 0;        // the dialling type, as in the access methods
    int m_nStartupWait = 0;     // seconds
    int m_nResponseWait = 0;    // seconds
    CString m_strInitCommand;
};

// Owns its entries.
class CModemList : public CObList {
    DECLARE_SERIAL(CModemList)
public:
    CModemList() = default;
    ~CModemList() override;
    CModemList(const CModemList&) = delete;
    CModemList& operator=(const CModemList&) = delete;

    // MODEM.DAT of the data folder, or the one default modem when it cannot be read.
    void Load();
    // One modem, "標準", with the COM-port settings.
    void CreateDefault();
    // Exact, case-sensitive match; null when none.
    CModemData* FindByName(LPCSTR name) const;
    void Serialize(CArchive& ar) override;
    void DeleteAll();

    int m_nSelected = -1;
};
