/*
 * Turns a to-do item into work for the host. GetToDoBranch maps the area key to a branch, with the
 * forum as the fallback, and MakeForumOperation builds the autopilot for a forum item's op code.
 * The result also carries the rule for keeping or removing the item after the autopilot has ended.
 * No state is kept between calls.
 */
#include "autopilot/ToDoDispatch.h"

#include "areas/AnnReadAP.h"
#include "areas/ChangeHandleAP.h"
#include "areas/ForumDownLoadAP.h"
#include "areas/ForumMReadAP.h"
#include "areas/ForumRCAP.h"
#include "areas/ForumRTNAP.h"
#include "areas/ForumScaAP.h"
#include "areas/ForumSeaAP.h"
#include "areas/ForumUpLoadAP.h"
#include "areas/ForumReadAP.h"
#include "areas/LibListAP.h"
#include "areas/MesListAP.h"
#include "areas/MesSayAP.h"
#include "autopilot/ToDoItem.h"

// The comparison respects case, so "MAIL" selects the mail branch but "mail" would be taken for a
// forum. The empty key has its own entry and does not reach the fallback.
ToDoBranch GetToDoBranch(const CString& area)
{
    static const struct {
        const char* key;
        ToDoBranch branch;
    } kBranches[] = {
        {"MAIL", kBranchMail},       {"zMAIL", kBranchMail},
        {"BBS", kBranchBBS},         {"HP", kBranchHomeParty},
        {"KIOSA", kBranchKiosa},     {"BILL", kBranchBill},
        {"CLIP", kBranchClip},       {"", kBranchOptions},
        {"PROFILE", kBranchProfile}, {"zzzzzzzzz", kBranchOtherIdMail},
    };
    for (const auto& b : kBranches)
        if (area == b.key)
            return b.branch;
    return kBranchForum;
}

ToDoOperation MakeForumOperation(const CToDoItem& item, BOOL lastOfRun, BOOL newMember)
{
    const CString& area = item.m_strArea;
    const CString& room = item.m_strSubArea;
    // With kOutcomeDoneWhenOK, as for posting or reading given articles, a failed item stays for
    // another attempt; the operations marked kOutcomeDone are removed even after a failure.
    switch (item.m_nOpCode) {
    case kToDoReadUnread:
        return {new CForumMReadAP(area, room, ""), kOutcomeDone};
    case kToDoReadUnreadTitles:
        return {new CForumRTNAP(area, room, "RTN"), kOutcomeDone};
    case kToDoReadGiven:
        return {new CForumReadAP(area, room, item.m_strParam[0], lastOfRun), kOutcomeDoneWhenOK};
    case kToDoPost:
        return {new CMesSayAP(area, room, item.m_strParam[4]), kOutcomeDoneWhenOK};
    case kToDoReadAll:
        // The same autopilot as for unread articles; only the mode argument widens it to all of
        // them. The title readers differ in the same way, by "RTN" and "RT".
        return {new CForumMReadAP(area, room, "MODE:ALL"), kOutcomeDone};
    case kToDoReadAllTitles:
        return {new CForumRTNAP(area, room, "RT"), kOutcomeDone};
    case kToDoMarkAllRead:
        // One autopilot serves three cases by its last argument: "MAX" marks everything read, an
        // empty text everything unread, and otherwise the item's own value sets the pointer.
        return {new CForumRCAP(area, room, "MAX"), kOutcomeDone};
    case kToDoMarkAllUnread:
        return {new CForumRCAP(area, room, ""), kOutcomeDone};
    case kToDoMoveReadPointer:
        return {new CForumRCAP(area, room, item.m_strParam[0]), kOutcomeDone};
    case kToDoRoomList:
        return {new CMesListAP(area, nullptr), kOutcomeDoneWhenOK};
    case kToDoLibraryList:
        return {new CLibListAP(area), kOutcomeDoneWhenOK};
    case kToDoLibrarySearchNew:
        return {new CForumSeaAP(area, room, item.m_strParam[0]), kOutcomeDone};
    case kToDoLibraryScanNew:
        return {new CForumScaAP(area, room, item.m_strParam[0]), kOutcomeDone};
    case kToDoLibraryDescriptions:
        // Descriptions use the download autopilot without its fourth argument, which a real
        // download fills from m_strParam[1].
        return {new CForumDownLoadAP(area, room, item.m_strParam[0]), kOutcomeDone};
    case kToDoDownload:
        return {new CForumDownLoadAP(area, room, item.m_strParam[0], item.m_strParam[1]), kOutcomeDone};
    case kToDoUpload:
        return {new CForumUpLoadAP(area, room, item.m_strParam[0], item.m_strParam[1], item.m_strParam[2],
                                   item.m_strParam[3], item.m_strParam[4]),
                kOutcomeDone};
    case kToDoAnnouncementsNew:
        // The item's parameter goes in the third place for new announcements and in the second for
        // given ones, with the other left empty.
        return {new CAnnReadAP(area, "", item.m_strParam[0]), kOutcomeDone};
    case kToDoAnnouncementsGiven:
        return {new CAnnReadAP(area, item.m_strParam[0], ""), kOutcomeDone};
    case kToDoHandleChange:
        // The handle given while joining in this access stands: the reserved one for a new member is
        // not sent again.
        if (item.m_strParam[1] == "新規" && newMember)
            return {};
        return {new CChangeHandleAP(area, item.m_strParam[0]), kOutcomeDone};
    default:
        // An op code without a case gives that same empty result.
        return {};
    }
}
