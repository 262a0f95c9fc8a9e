#include "autopilot/ToDoDispatch.h"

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
