/*
 * Ties the announcement index to its 12-byte record size and makes it serializable.
 */
#include "store/AIdxRecordTable.h"

IMPLEMENT_SERIAL(CAIdxRecordTable, CRecordArray, 0)

CAIdxRecordTable::CAIdxRecordTable() : CRecordArray(kRecordSize) {}
