#pragma once
// The to-do dispatch: the branch that an item's area key selects, and, in a forum, the operation
// autopilot that its op code selects with the item's fields as arguments and what becomes of the
// item afterwards. The area keys are compared exactly, in table order; a key that names none of the
// special branches is a forum's.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CAutoPilot;
class CToDoItem;

enum ToDoBranch : int {
    kBranchMail,
    kBranchBBS,
    kBranchHomeParty, // never carried out: the item stays
    kBranchKiosa,
    kBranchBill,
    kBranchClip,
    kBranchOptions, // the empty area key
    kBranchProfile,
    kBranchOtherIdMail,
    kBranchForum,
};

ToDoBranch GetToDoBranch(const CString& area);

// What becomes of an item once its operation autopilot has ended.
enum ToDoOutcome : int {
    kOutcomeDone,       // removed, whatever the result
    kOutcomeDoneWhenOK, // removed after 0, kept after -1
};

struct ToDoOperation {
    CAutoPilot* child = nullptr; // null: no host work, the item is done
    ToDoOutcome outcome = kOutcomeDone;
};

// The forum row of the item's op code, with the host already in the item's place. lastOfRun: no
// item of the same ID, area, sub-area and code follows (the single-article reader's last flag);
// newMember: the forum was joined during this access.
ToDoOperation MakeForumOperation(const CToDoItem& item, BOOL lastOfRun, BOOL newMember);

