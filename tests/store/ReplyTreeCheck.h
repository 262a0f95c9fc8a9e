#pragma once
// The shape of a reply tree as the tables keep it: every link names a record of the table, the
// roots and the children of each record are chained in table order, previous links mirror next
// links, a first-child link names the first of its chain, and no record is its own ancestor.
#include "platform/base/Types.h"
#include <gtest/gtest.h>
#include <map>
#include <vector>

struct TreeLinks {
    DWORD key, prev, next, parent, child;
};

inline ::testing::AssertionResult CheckReplyTree(const std::vector<TreeLinks>& records)
{
    std::map<DWORD, size_t> at;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].key == 0 || !at.emplace(records[i].key, i).second)
            return ::testing::AssertionFailure() << "key " << records[i].key << " at " << i;
    }
    auto known = [&](DWORD key) { return key == 0 || at.count(key) != 0; };
    std::map<DWORD, std::vector<DWORD>> chains; // parent key (0: the roots) -> members in table order
    for (const TreeLinks& r : records) {
        if (!known(r.prev) || !known(r.next) || !known(r.parent) || !known(r.child))
            return ::testing::AssertionFailure() << "record " << r.key << " links to a missing record";
        chains[r.parent].push_back(r.key);
    }
    for (const TreeLinks& r : records) {
        const auto chain = chains.find(r.key);
        const DWORD first = chain == chains.end() ? 0 : chain->second.front();
        if (r.child != first)
            return ::testing::AssertionFailure()
                   << "record " << r.key << " first child " << r.child << ", expected " << first;
    }
    for (const auto& [parent, members] : chains) {
        for (size_t k = 0; k < members.size(); ++k) {
            const TreeLinks& r = records[at[members[k]]];
            const DWORD prev = k > 0 ? members[k - 1] : 0;
            const DWORD next = k + 1 < members.size() ? members[k + 1] : 0;
            if (r.prev != prev || r.next != next)
                return ::testing::AssertionFailure()
                       << "record " << r.key << " under " << parent << ": prev " << r.prev << " next "
                       << r.next << ", expected " << prev << " and " << next;
        }
    }
    for (const TreeLinks& r : records) {
        DWORD up = r.parent;
        for (size_t steps = 0; up != 0; ++steps) {
            if (steps > records.size() || up == r.key)
                return ::testing::AssertionFailure() << "record " << r.key << " is its own ancestor";
            up = records[at[up]].parent;
        }
    }
    return ::testing::AssertionSuccess();
}
