#pragma once
// What the whole-access tests reserve with: a forum reservation of the test's user; and how they
// read the records.
#include "autopilot/ToDoItem.h"
#include "tests/support/RecordText.h"

// A reservation of QVX00001's in the forum's sub-area (room, library or board), keyed by it.
inline CToDoItem* ReservationItem(const char* forum, const char* subArea, int op, const char* param1 = "",
                                  const char* param2 = "")
{
    auto* item = new CToDoItem;
    item->m_strUserID = "QVX00001";
    item->m_strArea = forum;
    item->m_strSecondKey = subArea;
    item->m_strSubArea = subArea;
    item->m_nOpCode = op;
    item->m_strParam[0] = param1;
    item->m_strParam[1] = param2;
    return item;
}
