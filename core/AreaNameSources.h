#pragma once
// Where the area display names find the names that the forum, home-party, group-forum, BBS and
// clipping lists own. The application fills the slot with what its lists know; with the slot empty
// every look-up gives the empty text, and the display names fall back to the codes themselves.
#include "core/PlugPoint.h"
#include "platform/base/CString.h"

class IAreaNameSource {
public:
    virtual ~IAreaNameSource() = default;
    // The title that the forum's room or library lists give to the sub-area ("ROOM03", "L05",
    // "OR000012").
    virtual CString GetRoomTitle(const CString& forum, const CString& subArea) = 0;
    // The name of the home party / group forum (KIOSA) with that key.
    virtual CString GetHomePartyName(const CString& key) = 0;
    virtual CString GetKiosaName(const CString& key) = 0;
    // The theme title of the BBS entry whose log file name is given, as the list holds it.
    virtual CString GetBBSThemeTitle(const CString& logFileName) = 0;
    // The holder name of the clipping entry with that file name.
    virtual CString GetClipHolderName(const CString& fileName) = 0;
};
