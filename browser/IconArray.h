#pragma once
// The icons of the icon command window and their list, ICONARRY.DAT. A fixed icon gives the main
// window one of its menu commands; a document icon (browser/DocumentIconData.h) opens one area's
// title window. The list's order is the window's order.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CIconData : public CObject {
    DECLARE_SERIAL(CIconData)
public:
    explicit CIconData(UINT iconId = 0) : m_nIconId(iconId) {}
    void Serialize(CArchive& ar) override;
    // What running the icon does; a plain icon does nothing.
    virtual void Execute();
    // The text under the icon.
    virtual CString GetCaption() const;
    // Whether the user may take the icon out of the window.
    virtual BOOL CanDelete() const;

    UINT m_nIconId; // an icon resource of the program; the file keeps 16 bits
};

class CFixedIconData : public CIconData {
    DECLARE_SERIAL(CFixedIconData)
public:
    CFixedIconData() = default;
    CFixedIconData(UINT iconId, UINT commandId, const char* caption)
        : CIconData(iconId), m_nCommandId(commandId), m_strCaption(caption)
    {
    }
    void Serialize(CArchive& ar) override;
    // Sends the main window the command, as its menu would.
    void Execute() override;
    CString GetCaption() const override { return m_strCaption; }
    // Only the home-party icon, and only while the data folder has no home-party area.
    BOOL CanDelete() const override;

    UINT m_nCommandId = 0; // the file keeps 16 bits
    CString m_strCaption;
};

// Owns its icons.
class CIconArray : public CObArray {
    DECLARE_SERIAL(CIconArray)
public:
    // The menu command of the old single-ID mail icon, which the menu no longer has.
    static constexpr UINT kOldMailCommand = 32780;

    CIconArray() = default;
    ~CIconArray() override;
    CIconArray(const CIconArray&) = delete;
    CIconArray& operator=(const CIconArray&) = delete;

    CIconData* GetIcon(int index) const { return static_cast<CIconData*>(GetAt(index)); }
    // Saves (TRUE) or loads (FALSE) ICONARRY.DAT; a load always ends with MergeDefaults, so a
    // missing or damaged file (reported, and not saved over later) leaves the built-in icons.
    BOOL LoadSave(BOOL bStore);
    void Serialize(CArchive& ar) override;
    // Turns the old mail icon into the mail area of OldTavixID (or drops it), then refreshes the
    // built-in icons in place and appends those that are missing, in their order.
    void MergeDefaults();
    void DeleteAll();
};
