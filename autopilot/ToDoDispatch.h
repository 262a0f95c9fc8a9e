#pragma once
// The branch that an item's area key selects. The keys are compared exactly, in table order; a key
// that names none of the special branches is a forum's.
#include "platform/base/CString.h"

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
