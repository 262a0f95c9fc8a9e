#pragma once
// What the whole-access tests reserve with: a forum reservation of the test's user and walk entries
// due now; and how they read the records.
#include "autopilot/ToDoItem.h"
#include "autopilot/WalkList.h"
#include "tests/support/RecordText.h"
#include "tests/support/ToDoItems.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A reservation of QVX00001's in the forum's sub-area (room, library or board), keyed by it.
inline CToDoItem* ReservationItem(const char* forum, const char* subArea, int op, const char* param1 = "",
                                  const char* param2 = "")
{
    CToDoItem* item = NewToDoItem("QVX00001", forum, subArea, op, param1);
    item->m_strParam[1] = param2;
    return item;
}

// A walk entry of the area's room (or library, board, theme or holder) in its mode.
struct DueWalk {
    const char* area;
    std::string room;
    WORD mode;
};

// Adds the entries, due now, to the walk list of the current folder and keeps it.
inline void KeepDueWalks(const std::vector<DueWalk>& entries)
{
    CWalkList walk;
    walk.LoadSave(FALSE);
    for (const DueWalk& due : entries) {
        CRoomWalkData* entry = walk.FindOrAddRoom(due.area, due.room.c_str());
        entry->m_wWalkMode = due.mode;
        entry->m_nInterval = 0;
    }
    EXPECT_TRUE(walk.LoadSave(TRUE));
}
