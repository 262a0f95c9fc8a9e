#pragma once
// Access methods (ACCESSM2.DAT, older ACCESSMT.DAT): how the service is reached for an access point,
// through a TAPI modem, a modem on a COM port or telnet, with the settings that go with it.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include <vector>

enum AccessMethodType : int { kMethodTapi = 0, kMethodComPort = 1, kMethodTelnet = 2 };
enum DialSuffixMode : int { kSuffixNone = 0, kSuffixDigit = 1, kSuffixText = 2 };

// The service's telnet gateways, and the domain that older settings still name.
extern const char kTelnetGatewayHost[];
extern const char kSecondTelnetGatewayHost[];
extern const char kFormerServiceDomain[];
extern const char kServiceDomain[];
// What the access-method dialog offers for a telnet host: the service's gateway by name and by
// address, and the two gateways of Torvanzia.
extern const char kTelnetGatewayAddress[];
extern const char kTorvanziaGatewayHost[];
extern const char kTorvanziaSecondGatewayHost[];

class CAccessMethod : public CObject {
    DECLARE_SERIAL(CAccessMethod)
public:
    CAccessMethod();
    CAccessMethod(const CAccessMethod& other) = default;
    CAccessMethod& operator=(const CAccessMethod& other) = default;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int m_nType = kMethodTapi;
    CString m_strTapiLine;
    CString m_strComPort;
    DWORD m_dwRate = 38400;
    int m_nLineType = 0;      // 0 pulse, 1 tone, 2 other
    int m_nStartupWait = 3;   // seconds
    int m_nResponseWait = 10; // seconds
    CString m_strInitCommand;
    BOOL m_bFullAutoDialUp = TRUE;
    CString m_strDialUpConnection;
    CString m_strDialUpLogin;
    CString m_strDialUpPassword; // clear in memory only
    CString m_strReserved;
    CString m_strTelnetHost;
    CString m_strTelnetPort;
    DWORD m_dwReserved = 0;
    std::vector<BYTE> m_deviceConfig; // the TAPI line's configuration block
    BOOL m_bPasswordLost = FALSE;     // not stored
    int m_nDialSuffixMode = kSuffixNone;
    int m_nRedialCount = 3;
    CString m_strSuffixText;

private:
    void RestorePassword(const CString& stored);
    void MigrateTelnetHost();
};

// The current name of a built-in method that an older version named otherwise; any other name as
// it stands.
CString MapOldAccessMethodName(const CString& name);

// Owns its methods: the eight built-in ones first, then the user's ("*" names) in byte order.
class CAccessMethodList : public CObList {
    DECLARE_SERIAL(CAccessMethodList)
public:
    CAccessMethodList();
    CAccessMethodList(const CAccessMethodList& other);
    CAccessMethodList& operator=(const CAccessMethodList&) = delete;
    ~CAccessMethodList() override;

    void Load();
    BOOL Save();
    CAccessMethod* Find(const char* name) const;
    // Takes ownership on TRUE; FALSE, nothing added, when a user method of that name stands there.
    BOOL AddSorted(CAccessMethod* method);
    // Puts back every missing built-in method in its place; present ones keep the user's settings.
    void AddDefaultMethods();
    void Serialize(CArchive& ar) override;
    void DeleteAll();

    // Only lists of version 0 carry these, once for every method.
    int m_nLegacySuffixMode = kSuffixNone;
    int m_nLegacyRedialCount = 3;
    CString m_strLegacySuffixText;
    BOOL m_bLoaded = FALSE;
};
