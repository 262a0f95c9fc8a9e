#pragma once
// The one-key browse map (ONEKEY.DAT): for each printable key the browse actions it runs, in order.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include <array>
#include <memory>

class COneKeyData : public CObject {
    DECLARE_DYNCREATE(COneKeyData)
public:
    static constexpr int kKeyCount = 95;    // " " to "~"
    static constexpr int kActionCount = 28; // the actions that have a name

    COneKeyData();
    ~COneKeyData() override;
    COneKeyData(const COneKeyData&) = delete;
    COneKeyData& operator=(const COneKeyData&) = delete;

    // The key of a character: lower-case letters share their upper-case key; -1 for a control
    // character, DEL and any byte of 0x80 or more.
    static int KeyIndex(UINT ch);
    // The key's actions, NULL when the character has no key.
    CWordArray* GetActions(UINT ch);
    // Empty for a number that is no action.
    static CString GetActionName(int action);

    // Loads (FALSE) or saves (TRUE) ONEKEY.DAT. A load that fails gives the default map.
    BOOL LoadSave(BOOL save);
    void Serialize(CArchive& ar) override;

    void SetDefaults();

private:
    void RemoveAll();

    std::array<std::unique_ptr<CWordArray>, kKeyCount> m_pActions;
};
