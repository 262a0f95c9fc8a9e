#pragma once
// The lists of other subsystems that the walk reads while it makes its items. The application fills
// the slot over the lists it owns. With the slot empty (and for a list that does not exist yet) the
// walk knows no place, so nothing is made for it; a bill walk reads monthly charges, libraries start
// at the earliest date, no restriction applies and the status bar is left alone.
#include "core/PlugPoint.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Types.h"

class CRestrictionList;

class IWalkSources {
public:
    virtual ~IWalkSources() = default;
    // The reading ID of a registered forum, home party, group forum; the ID of a clipping holder.
    // FALSE for a place that is not registered.
    virtual BOOL FindForum(const CString& forum, CString& readingId) = 0;
    virtual BOOL FindHomeParty(const CString& key, CString& readingId) = 0;
    virtual BOOL FindKiosa(const CString& name, CString& readingId) = 0;
    virtual BOOL FindClipHolder(const CString& fileName, CString& userId) = 0;
    // The bill record of the ID (made when missing) asks for daily charges.
    virtual BOOL WantsDailyBill(const CString& userId) = 0;
    // The mail database holds a record for the ID (made when missing).
    virtual void EnsureMailRecord(const CString& userId) = 0;
    // The newest-data date of a forum library.
    virtual CTime GetLibraryDate(const CString& forum, const CString& key) = 0;
    // The access restrictions the entries name; null: none applies.
    virtual const CRestrictionList* GetRestrictions() = 0;
    // The status bar's text, which shows the walk's progress and gets its text back after it.
    virtual CString GetStatusText() = 0;
    virtual void SetStatusText(const CString& text) = 0;
};
