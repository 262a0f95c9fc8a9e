#pragma once
// Picking and preparing a TAPI modem for the access dialogs, the access autopilot and the TAPI line:
// the usable lines by name, countries, number translation with the current dialing location, the
// modem's configuration block and the dialing properties.
#include "comm/TapiApi.h"

class CComboBox;

// 0 when the device can make data calls; else 1 (no version or caps, or another failure), 2 no
// voice bearer, 3 no data-modem media, 4 no make-call feature, 5 in use elsewhere, 6 the address
// cannot make calls, 7 no "comm/datamodem" identifier.
int VerifyUsableLine(DWORD device);
// "Line Unavailable", "Line Unnamed", "Line Name is Empty" or the line's name.
CString TapiLineName(DWORD device);
void FillTapiLineCombo(CComboBox* combo);
// The last device of that name; -1 when none has it.
int FindTapiLineByName(CString name);
void FillCountryCodeList(CComboBox* combo);
BOOL TapiTranslateNumber(DWORD device, LPCSTR country, LPCSTR area, LPCSTR number, CString* displayable,
                         CString* dialable);
// The caller owns *config (allocated with new[]; *size bytes and one more).
BOOL PreConfigureDevice(HWND owner, DWORD device, BYTE** config, DWORD* size);
LONG TapiDialingPropertiesDialog(HWND owner);
BOOL FillLocationInfo();
