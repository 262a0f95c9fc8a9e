#pragma once
// A group forum's one conference room: the way in from the forum's top, and the forum room readers,
// the poster and the read-pointer setter bound to it. Inside the store a group forum is room <name>
// of the area "KIOSA"; its prompt is "KIOSA(x)>".
#include "areas/AreaAutoPilot.h"
#include "areas/ForumMReadAP.h"
#include "areas/ForumRCAP.h"
#include "areas/ForumRTNAP.h"
#include "areas/ForumReadAP.h"
#include "areas/MesSayAP.h"

// From the forum's top prompt into its room ("1"); at once when the room prompt already stands.
// Ends with 0 at the room prompt, -2 on congestion.
class CEnterKiosaRoomAP : public CAreaAutoPilot<CEnterKiosaRoomAP> {
    DECLARE_DYNAMIC(CEnterKiosaRoomAP)
public:
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult WaitRoomStep();
};

inline constexpr const char kKiosaRoomPattern[] = "KIOSA(?)>";

class CKiosaMReadAP : public CForumMReadAP {
    DECLARE_DYNAMIC(CKiosaMReadAP)
public:
    CKiosaMReadAP(const CString& name, const CString& option);
};

class CKiosaRTNAP : public CForumRTNAP {
    DECLARE_DYNAMIC(CKiosaRTNAP)
public:
    CKiosaRTNAP(const CString& name, const CString& command);
};

class CKiosaReadAP : public CForumReadAP {
    DECLARE_DYNAMIC(CKiosaReadAP)
public:
    CKiosaReadAP(const CString& name, const CString& numbers, BOOL last);
};

class CKiosaSayAP : public CMesSayAP {
    DECLARE_DYNAMIC(CKiosaSayAP)
public:
    CKiosaSayAP(const CString& name, const CString& messageFilePath);
};

class CKiosaRCAP : public CForumRCAP {
    DECLARE_DYNAMIC(CKiosaRCAP)
public:
    CKiosaRCAP(const CString& name, const CString& argument);
};
