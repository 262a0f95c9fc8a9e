#pragma once
// The editor's key bindings (EDITKEY.DAT): a key with its Shift, Ctrl and Alt state bound to a
// sequence of editor command codes, run in order.
#include "platform/base/CObject.h"
#include "platform/base/Collections.h"

class CVobiKeyCustomizeData : public CObject {
    DECLARE_SERIAL(CVobiKeyCustomizeData)
public:
    enum : BYTE { kShift = 0x10, kCtrl = 0x08, kAlt = 0x04 };

    explicit CVobiKeyCustomizeData(BYTE modifiers = 0, BYTE key = 0);
    ~CVobiKeyCustomizeData() override;

    void Serialize(CArchive& ar) override;

    BYTE m_byModifiers; // kShift | kCtrl | kAlt
    BYTE m_byKey;       // virtual-key code
    CWordArray m_Commands;
};

// Owns its bindings. Only the first binding of a key and modifier state is ever found.
class CVobiKeyCustomizeList : public CObList {
    DECLARE_SERIAL(CVobiKeyCustomizeList)
public:
    static constexpr int kDefaultCount = 37;

    CVobiKeyCustomizeList();
    ~CVobiKeyCustomizeList() override;
    CVobiKeyCustomizeList(const CVobiKeyCustomizeList&) = delete;
    CVobiKeyCustomizeList& operator=(const CVobiKeyCustomizeList&) = delete;

    // The first binding in list order with these modifiers and this key; NULL when none.
    CVobiKeyCustomizeData* Find(BYTE modifiers, BYTE key) const;
    // Loads (FALSE) or saves (TRUE) EDITKEY.DAT. A file that could not be read, or that is damaged
    // anywhere, leaves the built-in bindings, so the editor never starts without its cursor keys.
    BOOL LoadSave(BOOL store);
    void Serialize(CArchive& ar) override;

    // Every binding deleted, then the built-in ones in their order.
    void SetDefaults();
    // Takes the binding out of the list and deletes it.
    void RemoveBinding(CVobiKeyCustomizeData* binding);
    void DeleteAll();

    // Set once a file's version word was read.
    BOOL m_bLoaded = FALSE;
};
