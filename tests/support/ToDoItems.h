#pragma once
// Reserved work as the tests hand it to the executor and the lists.
#include "autopilot/ToDoItem.h"

// A new item of id's work op in area's subArea with its first parameter; its second key, which
// orders it among the area's items, is the sub-area unless one is given.
inline CToDoItem* NewToDoItem(const char* id, const char* area, const char* subArea, int op, const char* param1 = "",
                              const char* secondKey = nullptr)
{
    auto* item = new CToDoItem;
    item->m_strUserID = id;
    item->m_strArea = area;
    item->m_strSubArea = subArea;
    item->m_strSecondKey = secondKey ? secondKey : subArea;
    item->m_nOpCode = op;
    item->m_strParam[0] = param1;
    return item;
}
