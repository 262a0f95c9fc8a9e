#pragma once
// Automatic deletion (AUTODEL.DAT): per kind of area a default setting, per window optionally one
// of its own, saying whether new articles are marked for deletion (0x20) and after how many days a
// marked, read article leaves the index when its area is opened.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CAutoDeleteData : public CObject {
    DECLARE_SERIAL(CAutoDeleteData)
public:
    CAutoDeleteData() = default;
    CAutoDeleteData(const CAutoDeleteData& other) : CObject() { *this = other; }
    CAutoDeleteData& operator=(const CAutoDeleteData& other);
    void Serialize(CArchive& ar) override;

    CString m_strArea; // empty for a kind's default setting
    CString m_strName; // the window's base name, or the kind's keyword
    int m_nTitleOnlyMark = 0;
    int m_nTextMark = 0;
    short m_nTitleOnlyDays = -1; // -1: never removed
    short m_nTextDays = -1;
};

// One row of the kind table: the keyword of the default setting and its display name.
struct AutoDeleteKind {
    const char* keyword;
    const char* displayName;
};
inline constexpr int kAutoDeleteKinds = 15;
extern const AutoDeleteKind AutoDeleteKindTable[kAutoDeleteKinds];

// The kind keyword of a window ("$ROOM$", ...), empty when it has none.
CString MakeAreaKeyword(const CString& area, const CString& name);
// The display name of the window's kind; "???" when it has none.
CString GetAreaKindName(const CString& area, const CString& name);
// Sets or clears 0x20 in flags from the marking for the article's kind (text present or title only).
void ApplyMarkRule(const CAutoDeleteData* setting, WORD& flags);

// The list owns its settings; a pair (area folder, name) occurs once.
class CAutoDeleteList : public CObList {
    DECLARE_SERIAL(CAutoDeleteList)
public:
    CAutoDeleteList() = default;
    ~CAutoDeleteList() override;

    // The window's own setting (exact bytes); without one, and with useDefault, its kind's default.
    CAutoDeleteData* Find(const char* area, const char* name, BOOL useDefault) const;
    CAutoDeleteData* FindArea(const char* area, const char* name) const;
    void Remove(const char* area, const char* name);
    void RemoveArea(const char* area);
    void Rename(const char* area, const char* name, const char* newArea, const char* newName);
    void RemoveAll();
    // Reads or writes AUTODEL.DAT; after reading, every missing kind default is made from the template.
    void LoadSave(BOOL bSave);
    // Adds a copy of the template for every kind whose default is missing, in table order.
    void AddMissingDefaults();
    void Serialize(CArchive& ar) override;

    CAutoDeleteData m_Template;

private:
    POSITION FindPosition(const char* area, const char* name) const;
};
