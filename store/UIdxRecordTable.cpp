/*
 * Makes the table serializable under schema 0 and fixes its record size.
 */
#include "store/UIdxRecordTable.h"

IMPLEMENT_SERIAL(CUIdxRecordTable, CRecordArray, 0)

CUIdxRecordTable::CUIdxRecordTable() : CRecordArray(kRecordSize) {}
