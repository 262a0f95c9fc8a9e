#pragma once
// One BBS theme's log (BBS\<log file name>.SIX, .TXT, capture .NE$): a board whose postings carry
// the poster's handle on their second line.
#include "store/BulDoc.h"

class CBBSDoc : public CBulDoc {
    DECLARE_DYNCREATE(CBBSDoc)
public:
    CBBSDoc() = default;

    BOOL IsBBS() override { return TRUE; }
};
