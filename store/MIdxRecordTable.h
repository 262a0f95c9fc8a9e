#pragma once
// The index of one user ID's mail: 24-byte records in arrival order. A received mail replaces the
// title-only record of the same mail key from the last thirty days.
#include "core/RecordArray.h"
#include <cstddef>

struct MailIndexRecord {
    LONG lTime;
    WORD wFlags;
    // By the capture marker: 0 received ("/)$RM(", "/)$RMT(", and the title-only "/)$TITLE(" and
    // "/)$NEWTITLE("), 1 binary ("/)$RBM("), 2 "/)$SM(", 4 NAPLPS ("/)$NPM("), 8 "/)$SDL(".
    WORD wKind;
    DWORD dwTextOffset;
    DWORD dwTextLength;
    char chKey[8]; // columns 65-72 of the mail's header line, eight blanks when it has none
};
static_assert(sizeof(MailIndexRecord) == 24 && offsetof(MailIndexRecord, dwTextOffset) == 8 &&
              offsetof(MailIndexRecord, chKey) == 16);

class CMIdxRecordTable : public CRecordArray {
    DECLARE_SERIAL(CMIdxRecordTable)
public:
    static constexpr WORD kRecordSize = 24;

    CMIdxRecordTable();

    MailIndexRecord* GetRecord(LONG position) const { return static_cast<MailIndexRecord*>(GetAt(position)); }
    // Appends the record, or lets it replace the matching title-only record; the record's flag
    // word is then merged with the stored one's kept flags in place.
    void AddOrUpdate(MailIndexRecord* record);
    // The mail subsystem's name for the same operation.
    void Put(MailIndexRecord* record) { AddOrUpdate(record); }
};
