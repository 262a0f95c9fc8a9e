/*
 * Turns what TAPI reports about devices, countries and dialing locations into line names, combo
 * entries, number texts and configuration bytes. Each query fills a malloc block that is enlarged
 * when TAPI asks for more room, and texts and entries are bounds-checked before they are copied
 * out. Lines are known to the dialogs by name: the combo is filled with the names of usable lines,
 * and a name is later turned back into a device number by searching again. The line list depends
 * on the shared application handle and device count in TapiState, so it stays empty until TAPI is
 * initialised.
 */
#include "comm/TapiDevice.h"

#include "platform/base/MessageBox.h"
#include "platform/win/AfxControls.h"

#include <cstdlib>
#include <cstring>

namespace {

// Frees the TAPI blocks of a scope, whatever way it is left.
struct CBlocks {
    // Holds non-null blocks only. VerifyUsableLine leaves by many returns, and this spares each of
    // them its own free.
    std::vector<void*> blocks;
    ~CBlocks()
    {
        for (void* block : blocks)
            std::free(block);
    }
    template <class T> T* Keep(T* block)
    {
        if (block)
            blocks.push_back(block);
        return block;
    }
};

// A variable-size block read in full, growing while TAPI needs more room; NULL on an error.
template <class T, class Fill> T* ReadGrowing(size_t initial, const char* name, Fill fill)
{
    T* block = static_cast<T*>(CheckAndReAllocBuffer(nullptr, initial, name));
    while (block) {
        // Runs again after each enlargement, because TAPI fills in only what fits. A first block
        // of 24 bytes that reports 300 needed is enlarged to 300 and filled a second time. A
        // successful call therefore does not mean complete data until the size test below passes.
        const LONG result = fill(block);
        if (!TapiErrorMessage(result)) {
            TapiLineErrorDiagnostic("", result, __LINE__);
            std::free(block);
            return nullptr;
        }
        if (block->dwNeededSize <= block->dwTotalSize)
            return block;
        block = static_cast<T*>(CheckAndReAllocBuffer(block, block->dwNeededSize, name));
    }
    return nullptr;
}

const BYTE* At(const void* block, DWORD offset)
{
    return static_cast<const BYTE*>(block) + offset;
}

// A text of a block: its size bytes at its offset, cut at the first NUL; empty when it lies outside.
CString TextAt(const void* block, DWORD total, DWORD offset, DWORD size)
{
    // The size is compared with what is left after the offset, since offset + size could wrap in a
    // DWORD. With total 100, offset 90 and size 20, 20 exceeds the remaining 10 and the text is
    // empty.
    if (size == 0 || offset > total || size > total - offset)
        return CString();
    const char* text = reinterpret_cast<const char*>(At(block, offset));
    // Bounded by size, so a text without a terminating NUL is not read past its end.
    return CString(text, int(strnlen(text, size)));
}

} // namespace

// The failure texts are returned in place of a name, so callers compare against them. Names in a
// format other than ASCII count as unnamed. Two unnamed devices give the same text and cannot be
// told apart by FindTapiLineByName.
CString TapiLineName(DWORD device)
{
    const DWORD version = NegotiateApiVersionForList(device);
    LPLINEDEVCAPS caps = version ? TapiGetDevCaps(nullptr, device, version) : nullptr;
    if (!caps)
        return "Line Unavailable";
    CString name;
    if (caps->dwLineNameSize == 0 || caps->dwStringFormat != STRINGFORMAT_ASCII)
        name = "Line Unnamed";
    else {
        name = TextAt(caps, caps->dwTotalSize, caps->dwLineNameOffset, caps->dwLineNameSize);
        if (name.IsEmpty())
            name = "Line Name is Empty";
    }
    std::free(caps);
    return name;
}

// Checks the capabilities first, which needs no open line, and then opens the line as a trial for
// what only an open line can tell. The trial uses a local handle and leaves the hLine of the
// shared state alone.
int VerifyUsableLine(DWORD device)
{
    const DWORD version = NegotiateApiVersion(device);
    if (!version)
        return 1;
    CBlocks blocks;
    LPLINEDEVCAPS caps = blocks.Keep(TapiGetDevCaps(nullptr, device, version));
    if (!caps)
        return 1;
    if (!(caps->dwBearerModes & LINEBEARERMODE_VOICE))
        return 2;
    if (!(caps->dwMediaModes & LINEMEDIAMODE_DATAMODEM))
        return 3;
    if (!(caps->dwLineFeatures & LINEFEATURE_MAKECALL))
        return 4;
    HLINE line = 0;
    const LONG opened = tapi32::lineOpen(GetTapiState().hLineApp, device, &line, version, 0, 0,
                                         LINECALLPRIVILEGE_NONE, LINEMEDIAMODE_DATAMODEM, nullptr);
    // Tested before the general error check so that a line held by another program gets its own
    // code 5 instead of 1.
    if (opened == LINEERR_ALLOCATED)
        return 5;
    if (!TapiErrorMessage(opened))
        return 1;
    // The line is open from here on. Failures set reason instead of returning, so that lineClose
    // below is always reached.
    int reason = 0;
    LPLINEADDRESSSTATUS status = blocks.Keep(TapiGetAddressStatus(nullptr, line, 0));
    if (!status)
        reason = 1;
    else if (!(status->dwAddressFeatures & LINEADDRFEATURE_MAKECALL))
        reason = 6;
    else {
        // The 24 bytes are just the fixed part of a VARSTRING. The identifier itself is not read;
        // what counts is whether TAPI accepts the "comm/datamodem" class for this line.
        auto* id = blocks.Keep(static_cast<LPVARSTRING>(CheckAndReAllocBuffer(nullptr, 24, "VARSTRING")));
        if (!id ||
            !TapiErrorMessage(tapi32::lineGetID(line, 0, 0, LINECALLSELECT_LINE, id, "comm/datamodem")))
            reason = 7;
    }
    tapi32::lineClose(line);
    return reason;
}

// Unusable devices are left out, so a combo index is not a device number; FindTapiLineByName leads
// back from the name. The old selection is restored by position, not by name, and a combo that was
// empty or had no selection gets entry 0. Every named line is opened and closed once in the check.
void FillTapiLineCombo(CComboBox* combo)
{
    int selection = -1;
    if (combo->GetCount() > 0) {
        selection = combo->GetCurSel();
        combo->ResetContent();
    }
    const DWORD count = GetTapiState().hLineApp ? GetTapiState().dwNumDevs : 0;
    for (DWORD device = 0; device < count; ++device) {
        const CString name = TapiLineName(device);
        if (name != "Line Unavailable" && VerifyUsableLine(device) == 0)
            combo->AddString(name);
    }
    combo->SetCurSel(selection < 0 ? 0 : selection);
}

int FindTapiLineByName(CString name)
{
    int found = -1;
    const DWORD count = GetTapiState().hLineApp ? GetTapiState().dwNumDevs : 0;
    // Runs on after a match: if devices 0 and 2 bear the same name, the result is 2.
    for (DWORD device = 0; device < count; ++device)
        if (TapiLineName(device) == name)
            found = int(device);
    return found;
}

void FillCountryCodeList(CComboBox* combo)
{
    combo->ResetContent();
    // Country 0 asks for all countries at once.
    LPLINECOUNTRYLIST list = ReadGrowing<LINECOUNTRYLIST>(24, "LINECOUNTRYLIST", [](LPLINECOUNTRYLIST block) {
        return tapi32::lineGetCountry(0, kTapiApiVersion, block);
    });
    if (!list) {
        TapiDiagnostic("lineGetCountry failed\r\n");
        return;
    }
    const DWORD total = list->dwTotalSize;
    for (DWORD i = 0; i < list->dwNumCountries; ++i) {
        const DWORD offset = list->dwCountryListOffset + i * DWORD(sizeof(LINECOUNTRYENTRY));
        // Stops at the first entry that would reach past the block, keeping the countries already
        // added.
        if (offset > total || sizeof(LINECOUNTRYENTRY) > total - offset)
            break;
        LINECOUNTRYENTRY entry;
        // Copied out because the offset comes from TAPI and need not be aligned for the structure.
        std::memcpy(&entry, At(list, offset), sizeof entry);
        CString item;
        item.Format("%s (%lu)", TextAt(list, total, entry.dwCountryNameOffset, entry.dwCountryNameSize),
                    entry.dwCountryCode);
        const int index = combo->AddString(item);
        // The item data is the country ID, not the code shown in the text: several countries can
        // share one code, as those with code 1 do.
        if (index >= 0)
            combo->SetItemData(index, entry.dwCountryID);
    }
    std::free(list);
}

// Both results are emptied first, so they are empty whenever FALSE is returned.
BOOL TapiTranslateNumber(DWORD device, LPCSTR country, LPCSTR area, LPCSTR number, CString* displayable,
                         CString* dialable)
{
    displayable->Empty();
    dialable->Empty();
    if (!number || !*number)
        return FALSE;
    // Builds the canonical form that TAPI translates by the current location: country "81", area
    // "3" and number "12345678" give "+81 (3) 12345678". Without an area the parentheses are left
    // out too.
    CString address = CString("+") + (country ? country : "");
    if (area && *area)
        address += CString(" (") + area + ")";
    address += CString(" ") + number;
    if (address.GetLength() > 1023)
        address = address.Left(1023);
    LPLINETRANSLATEOUTPUT output = TapiTranslateOutput(nullptr, device, kTapiApiVersion, address);
    if (!output)
        return FALSE;
    const DWORD total = output->dwTotalSize;
    *displayable = TextAt(output, total, output->dwDisplayableStringOffset, output->dwDisplayableStringSize);
    *dialable = TextAt(output, total, output->dwDialableStringOffset, output->dwDialableStringSize);
    std::free(output);
    return TRUE;
}

// Edits the block the caller passes in, or the device's present configuration when *config is
// null. The caller's block is replaced only after the edited one has been checked, so a cancelled
// or failed dialog keeps the earlier bytes. A block first read here stays with the caller even
// then. The result is only handed back; CTapiLine::StepOpen is what sends a configuration to the
// device.
BOOL PreConfigureDevice(HWND owner, DWORD device, BYTE** config, DWORD* size)
{
    if (!*config) {
        LPVARSTRING current = ReadGrowing<VARSTRING>(24, "VARSTRING", [&](LPVARSTRING block) {
            return tapi32::lineGetDevConfig(device, block, "comm/datamodem");
        });
        if (!current)
            return FALSE;
        const DWORD length = current->dwStringSize;
        if (current->dwStringOffset > current->dwTotalSize ||
            length > current->dwTotalSize - current->dwStringOffset) {
            std::free(current);
            return FALSE;
        }
        *config = new BYTE[length + 1]();
        std::memcpy(*config, At(current, current->dwStringOffset), length);
        *size = length;
        std::free(current);
    }
    // Generous room, because too little means showing the dialog again: a configuration of 200
    // bytes gets 6000.
    size_t room = (size_t(*size) + 1000) * 5;
    LPVARSTRING edited = nullptr;
    // At most two dialogs. If the first result does not fit, the user is told and the second try
    // gets twice the size TAPI asked for.
    for (int attempt = 0; attempt < 2; ++attempt) {
        edited = static_cast<LPVARSTRING>(CheckAndReAllocBuffer(edited, room, "VARSTRING"));
        if (!edited)
            return FALSE;
        const LONG result =
            tapi32::lineConfigDialogEdit(device, owner, "comm/datamodem", *config, *size, edited);
        if (!TapiErrorMessage(result)) {
            TapiLineErrorDiagnostic("lineConfigDialogEdit: ", result, __LINE__);
            std::free(edited);
            return FALSE;
        }
        if (edited->dwNeededSize <= edited->dwTotalSize)
            break;
        if (attempt == 1) {
            std::free(edited);
            return FALSE;
        }
        MessageBox(owner, "Internal Error: Unable to set line configuration.\nPlease try again.", "Oops",
                   MB_OK);
        room = size_t(edited->dwNeededSize) * 2;
    }
    const DWORD length = edited->dwStringSize;
    if (edited->dwStringOffset > edited->dwTotalSize ||
        length > edited->dwTotalSize - edited->dwStringOffset) {
        std::free(edited);
        return FALSE;
    }
    // The new block is filled before the old one is deleted, and the spare byte keeps the
    // allocation non-empty for a length of 0.
    BYTE* block = new BYTE[length + 1]();
    std::memcpy(block, At(edited, edited->dwStringOffset), length);
    delete[] * config;
    *config = block;
    *size = length;
    std::free(edited);
    return TRUE;
}

LONG TapiDialingPropertiesDialog(HWND owner)
{
    return tapi32::lineTranslateDialog(GetTapiState().hLineApp, 0, kTapiApiVersion, owner, nullptr);
}

// Fills nothing in: the result is TRUE when the current dialing location uses tone dialing. FALSE
// means pulse dialing, but also that the data could not be read or the current location was not
// found.
BOOL FillLocationInfo()
{
    LPLINETRANSLATECAPS caps =
        ReadGrowing<LINETRANSLATECAPS>(44, "LINETRANSLATECAPS", [](LPLINETRANSLATECAPS block) {
            return tapi32::lineGetTranslateCaps(GetTapiState().hLineApp, kTapiApiVersion, block);
        });
    if (!caps)
        return FALSE;
    BOOL tone = FALSE;
    const DWORD total = caps->dwTotalSize;
    for (DWORD i = 0; i < caps->dwNumLocations; ++i) {
        const DWORD offset = caps->dwLocationListOffset + i * DWORD(sizeof(LINELOCATIONENTRY));
        if (offset > total || sizeof(LINELOCATIONENTRY) > total - offset)
            break;
        LINELOCATIONENTRY entry;
        std::memcpy(&entry, At(caps, offset), sizeof entry);
        // The current location is matched by its permanent ID, since its place in the list says
        // nothing about it.
        if (entry.dwPermanentLocationID == caps->dwCurrentLocationID) {
            tone = (entry.dwOptions & LINELOCATIONOPTION_PULSEDIAL) == 0;
            break;
        }
    }
    std::free(caps);
    return tone;
}
