/*
 * Registers the 14-byte record array for MFC serialization under schema 0.
 */
#include "store/CIdxRecordTable.h"

IMPLEMENT_SERIAL(CCIdxRecordTable, CRecordArray, 0)

CCIdxRecordTable::CCIdxRecordTable() : CRecordArray(kRecordSize) {}
