#pragma once
// A string list of the class library as the tests compare and fill it: its items in order.
#include "platform/base/Collections.h"

#include <initializer_list>
#include <string>
#include <vector>

inline std::vector<std::string> Items(const CStringList& list)
{
    std::vector<std::string> items;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.emplace_back(list.GetNext(pos).GetString());
    return items;
}

// The list emptied, then the names in order.
inline void Fill(CStringList& list, std::initializer_list<const char*> names)
{
    list.RemoveAll();
    for (const char* name : names)
        list.AddTail(name);
}
