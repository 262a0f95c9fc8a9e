#pragma once
// Reply-tree link maintenance shared by the room and home-party index tables. Records name each
// other by their key (a message number or a record key; 0 is no link): previous and next sibling,
// parent and first child. Siblings and roots are chained in table order.
//
// The tree type adapts one table:
//   using Key; using Record;
//   Record* At(LONG position); LONG Count();
//   Record* Find(Key key);            // nullptr for 0 and for a key not in the table
//   LONG PositionOf(Key key);         // -1 when absent
//   Key KeyOf(const Record*);
//   Key Get(const Record*, ReplyLink); void Set(Record*, ReplyLink, Key);
//   bool Below(Key a, Key b);         // a sorts before b
//   Record* FindParent(LONG position);  // the reply target, never the record itself
//   void ForEachOrphan(LONG position, F visit);  // later records that reply to this one
//
// Index files come from disk: every walk along the links stops after as many steps as the table
// has records, so damaged links cannot make it run forever.
#include "platform/base/Types.h"

enum class ReplyLink { prev, next, parent, child };

template <class Tree> class TReplyTree {
public:
    using Key = typename Tree::Key;
    using Record = typename Tree::Record;

    static void LinkRecord(Tree& tree, LONG position)
    {
        Record* record = tree.At(position);
        if (!record)
            return;
        const Key key = tree.KeyOf(record);
        for (ReplyLink link : {ReplyLink::prev, ReplyLink::next, ReplyLink::parent, ReplyLink::child})
            tree.Set(record, link, 0);

        if (Record* parent = tree.FindParent(position))
            LinkUnder(tree, record, parent);
        else
            LinkAsRoot(tree, position, -1);
        AdoptOrphans(tree, position, record, key);
    }

    static void UnlinkThread(Tree& tree, LONG position)
    {
        Record* record = tree.At(position);
        if (!record)
            return;
        if (tree.Get(record, ReplyLink::parent) != 0 && tree.Get(record, ReplyLink::prev) == 0) {
            if (Record* parent = tree.Find(tree.Get(record, ReplyLink::parent)))
                tree.Set(parent, ReplyLink::child, tree.Get(record, ReplyLink::next));
        }
        tree.Set(record, ReplyLink::parent, 0);
        if (Record* prev = tree.Find(tree.Get(record, ReplyLink::prev)))
            tree.Set(prev, ReplyLink::next, tree.Get(record, ReplyLink::next));
        if (Record* next = tree.Find(tree.Get(record, ReplyLink::next)))
            tree.Set(next, ReplyLink::prev, tree.Get(record, ReplyLink::prev));

        // All children lose their parent first, so that each one finds the others among the roots.
        const LONG limit = tree.Count();
        LONG steps = 0;
        for (Record* child = tree.Find(tree.Get(record, ReplyLink::child)); child && steps++ < limit;
             child = tree.Find(tree.Get(child, ReplyLink::next)))
            tree.Set(child, ReplyLink::parent, 0);
        steps = 0;
        for (Key childKey = tree.Get(record, ReplyLink::child); childKey != 0 && steps++ < limit;) {
            const LONG at = tree.PositionOf(childKey);
            Record* child = tree.At(at);
            if (!child || at == position)
                break;
            childKey = tree.Get(child, ReplyLink::next);
            tree.Set(child, ReplyLink::prev, 0);
            tree.Set(child, ReplyLink::next, 0);
            LinkAsRoot(tree, at, position);
        }
        // The record's own first-child link stays: the caller overwrites or removes the record.
    }

private:
    // Between the nearest earlier and the nearest later root.
    static void LinkAsRoot(Tree& tree, LONG position, LONG skip)
    {
        Record* record = tree.At(position);
        const Key key = tree.KeyOf(record);
        for (LONG j = position - 1; j >= 0; --j) {
            Record* other = tree.At(j);
            if (j != skip && tree.Get(other, ReplyLink::parent) == 0) {
                tree.Set(record, ReplyLink::prev, tree.KeyOf(other));
                tree.Set(other, ReplyLink::next, key);
                break;
            }
        }
        const LONG count = tree.Count();
        for (LONG j = position + 1; j < count; ++j) {
            Record* other = tree.At(j);
            if (j != skip && tree.Get(other, ReplyLink::parent) == 0) {
                tree.Set(record, ReplyLink::next, tree.KeyOf(other));
                tree.Set(other, ReplyLink::prev, key);
                break;
            }
        }
    }

    // Among the parent's children in key order.
    static void LinkUnder(Tree& tree, Record* record, Record* parent)
    {
        const Key key = tree.KeyOf(record);
        tree.Set(record, ReplyLink::parent, tree.KeyOf(parent));
        Record* child = tree.Find(tree.Get(parent, ReplyLink::child));
        if (!child) {
            tree.Set(parent, ReplyLink::child, key);
            return;
        }
        Record* last = nullptr;
        const LONG limit = tree.Count();
        for (LONG steps = 0; child && tree.Below(tree.KeyOf(child), key) && steps < limit; ++steps) {
            last = child;
            child = tree.Find(tree.Get(child, ReplyLink::next));
        }
        if (!child) {
            tree.Set(record, ReplyLink::prev, tree.KeyOf(last));
            tree.Set(last, ReplyLink::next, key);
            return;
        }
        const Key childKey = tree.KeyOf(child);
        tree.Set(record, ReplyLink::next, childKey);
        if (tree.Get(parent, ReplyLink::child) == childKey) {
            tree.Set(parent, ReplyLink::child, key);
        } else {
            tree.Set(record, ReplyLink::prev, tree.Get(child, ReplyLink::prev));
            if (Record* prev = tree.Find(tree.Get(child, ReplyLink::prev)))
                tree.Set(prev, ReplyLink::next, key);
        }
        tree.Set(child, ReplyLink::prev, key);
    }

    // The later records that reply to this one become its children, in table order.
    static void AdoptOrphans(Tree& tree, LONG position, Record* record, Key key)
    {
        Record* lastAdopted = nullptr;
        tree.ForEachOrphan(position, [&](LONG at) {
            Record* orphan = tree.At(at);
            // Replies that point forward could close a circle: a record never adopts its ancestor.
            if (!orphan || IsAncestor(tree, tree.KeyOf(orphan), record))
                return;
            Detach(tree, orphan);
            tree.Set(orphan, ReplyLink::parent, key);
            tree.Set(orphan, ReplyLink::next, 0);
            tree.Set(orphan, ReplyLink::prev, lastAdopted ? tree.KeyOf(lastAdopted) : 0);
            if (lastAdopted)
                tree.Set(lastAdopted, ReplyLink::next, tree.KeyOf(orphan));
            else
                tree.Set(record, ReplyLink::child, tree.KeyOf(orphan));
            lastAdopted = orphan;
        });
    }

    static void Detach(Tree& tree, Record* record)
    {
        if (tree.Get(record, ReplyLink::parent) != 0) {
            Record* parent = tree.Find(tree.Get(record, ReplyLink::parent));
            if (parent && tree.Get(parent, ReplyLink::child) == tree.KeyOf(record))
                tree.Set(parent, ReplyLink::child, tree.Get(record, ReplyLink::next));
        }
        if (Record* prev = tree.Find(tree.Get(record, ReplyLink::prev)))
            tree.Set(prev, ReplyLink::next, tree.Get(record, ReplyLink::next));
        if (Record* next = tree.Find(tree.Get(record, ReplyLink::next)))
            tree.Set(next, ReplyLink::prev, tree.Get(record, ReplyLink::prev));
    }

    static bool IsAncestor(Tree& tree, Key candidate, Record* record)
    {
        const LONG limit = tree.Count();
        LONG steps = 0;
        for (Key up = tree.Get(record, ReplyLink::parent); up != 0 && steps++ < limit;) {
            if (up == candidate)
                return true;
            Record* parent = tree.Find(up);
            if (!parent)
                break;
            up = tree.Get(parent, ReplyLink::parent);
        }
        return false;
    }
};
