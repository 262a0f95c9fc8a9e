#pragma once
// The walk-setting controls of a window (three walk-mode radios, the access-interval edit and the
// restriction list with its settings button) over a set of walk entries: they show the entries'
// common value, offer only the modes every entry supports, and write a changed value into all.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CRoomWalkData;
class CWnd;

// One walk entry the controls act on.
class CWalkSettingItem : public CObject {
public:
    CWalkSettingItem(const char* area, const char* room, CRoomWalkData* entry);
    // Bit n set: walk mode n is offered for the entry's kind.
    static WORD GetAllowedModes(const char* area, const char* room);

    CString m_strArea;
    CString m_strRoom;
    CRoomWalkData* m_pEntry; // the walk list's, not owned
    WORD m_wAllowedModes;
};

class CWalkSettingControls : public CObject {
public:
    CWalkSettingControls() = default;
    ~CWalkSettingControls() override;
    CWalkSettingControls(const CWalkSettingControls&) = delete;
    CWalkSettingControls& operator=(const CWalkSettingControls&) = delete;

    void Init(CWnd* owner, UINT idMode0, UINT idMode1, UINT idMode2, UINT idInterval, UINT idRestriction);
    void RemoveAll(BOOL bRefresh);
    // The walk entry of (area, room), made with mode 0 when the walk list has none. Nothing without
    // the application's walk list.
    void AddItem(const char* area, const char* room, BOOL bRefresh);
    // The walk list's entry of (area, room) that the caller already holds: many entries are added
    // without looking each up in the walk list.
    void AddEntry(const char* area, const char* room, CRoomWalkData* entry);
    int GetCount() const { return int(m_Items.GetCount()); }

    // FALSE: the controls show the items; TRUE (the user changed the control): its value goes into
    // every item.
    void UpdateControls(BOOL bFromControl);
    void UpdateModeButtons(BOOL bFromControl);
    void UpdateInterval(BOOL bFromControl);
    void UpdateRestriction(BOOL bFromControl);
    // "(なし)" and every restriction pattern's name, then the items' pattern selected.
    void FillRestrictionCombo();
    // The restriction patterns' dialog; a pattern chosen there may then be given to the items.
    void OnRestrictionSettings();

private:
    CWnd* Control(UINT id) const;
    CWalkSettingItem* Item(POSITION& pos) const;

    CWnd* m_pOwner = nullptr;
    UINT m_nModeIds[3] = {0, 0, 0};
    UINT m_nIntervalId = 0;
    UINT m_nRestrictionId = 0;
    CObList m_Items; // owned CWalkSettingItem
    // Set while the controls are filled: the owner's change notifications then are not the user's.
    BOOL m_bUpdating = FALSE;
};
