#pragma once
// The reply-title formats (RESTITLE.DAT): how the title of an answer is made from the title answered,
// chosen per room, per forum (or "MAIL", "KIOSA") and once for everything.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

#include <functional>

class CComboBox;

class CResTitleFormatData : public CObject {
    DECLARE_SERIAL(CResTitleFormatData)
public:
    static constexpr int kFormatCount = 9;

    CResTitleFormatData() = default;
    CResTitleFormatData(const char* forum, const char* room, WORD format = 1);

    // The title answered with its earlier reply marks counted into this entry's one mark.
    CString& MakeTitle(CString& title, const char* answered) const;
    // Empty for a code of 9 or more.
    CString GetFormatName() const;
    static CString GetFormatName(int format);
    void Serialize(CArchive& ar) override;

    CString m_strForum; // empty in the global default
    CString m_strRoom;  // empty for the forum's default
    WORD m_wFormat = 1;
};

// Owns its entries. After a load it always holds a global default.
class CResTitleFormatList : public CObList {
    DECLARE_SERIAL(CResTitleFormatList)
public:
    CResTitleFormatList() = default;
    ~CResTitleFormatList() override;

    CString& MakeReplyTitle(CString& title, const char* forum, const char* room, const char* answered) const;
    BOOL Contains(const char* forum, const char* room) const;
    // Every entry of exactly this forum and room; every entry of the forum, whatever its room.
    void Remove(const char* forum, const char* room);
    void RemoveForum(const char* forum);
    // Puts a global default at the head when there is none.
    void AddGlobalDefault();
    BOOL LoadSave(BOOL store);
    void Serialize(CArchive& ar) override;

private:
    void RemoveIf(const std::function<bool(const CResTitleFormatData&)>& match);
};

// The nine names in code order, so that the item index is the format code.
void FillResTitleFormatCombo(CComboBox* combo);
