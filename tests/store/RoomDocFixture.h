#pragma once
// A conference room FORUMX/ROOM01.IDX over a test data folder: the host's header and title lines
// built by their layouts, captures written as the room autopilots leave them, and the records read
// back as (number, reply-to, flags, parent) and as the thread order.
#include "store/AutoDeleteList.h"
#include "store/IdxRecordTable.h"
#include "store/RoomDoc.h"
#include "store/RoomNameList.h"
#include "tests/store/StoreListBytes.h"
#include "tests/store/TestStoreLists.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace roomtest {

// Kind 1: "nnnnn/nnnnn ID        handle           title".
inline std::string Header1(int number, const char* id, const char* handle, const char* title)
{
    char line[200];
    std::snprintf(line, sizeof line, "%05d/%05d %-8s  %-16s %s\n", number, 1, id, handle, title);
    return line;
}

// Kind 2: "nnn/nnn   ID        handle           title".
inline std::string Header2(int number, const char* id, const char* handle, const char* title)
{
    char line[200];
    std::snprintf(line, sizeof line, "%03d/%03d   %-8s  %-16s  %s\n", number, 1, id, handle, title);
    return line;
}

// The line after a message header: the reply-to number in columns 23-27 (0: none).
inline std::string SecondLine(int replyTo)
{
    char line[80];
    if (replyTo)
        std::snprintf(line, sizeof line, "%-23s%05d\n", "  comment to", replyTo);
    else
        std::snprintf(line, sizeof line, "%s\n", "  first line of the body");
    return line;
}

// Kind 3: a title line with five-digit numbers; replyTo 0 gives the five blanks.
inline std::string Title5(int number, const char* id, int replyTo, const char* title)
{
    char reply[8];
    if (replyTo)
        std::snprintf(reply, sizeof reply, "%05d", replyTo);
    else
        std::snprintf(reply, sizeof reply, "     ");
    char line[200];
    std::snprintf(line, sizeof line, " %5d %-8s 12/24 10:30 %s  12 %s\n", number, id, reply, title);
    return line;
}

// Kind 4: a title line with three-digit numbers.
inline std::string Title3(int number, const char* id, int replyTo, const char* title)
{
    char reply[8];
    if (replyTo)
        std::snprintf(reply, sizeof reply, "%03d  ", replyTo);
    else
        std::snprintf(reply, sizeof reply, "     ");
    char line[200];
    std::snprintf(line, sizeof line, " %3d %-8s 12/24 10:30 %s12 %s\n", number, id, reply, title);
    return line;
}

// A message of the host: header, second line, more lines, the closing blank and backspace.
inline std::string Message(const std::string& header, int replyTo, const std::string& last = "end")
{
    return header + SecondLine(replyTo) + last + " \b\n";
}

inline std::string Crlf(std::string text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

struct RecordView {
    int number, replyTo, flags, parent;
    bool operator==(const RecordView& o) const
    {
        return number == o.number && replyTo == o.replyTo && flags == o.flags && parent == o.parent;
    }
};

inline std::ostream& operator<<(std::ostream& out, const RecordView& r)
{
    return out << "{" << r.number << "," << r.replyTo << ",0x" << std::hex << r.flags << std::dec << ","
               << r.parent << "}";
}

class RoomDocTestBase : public StoreListTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("FORUMX"));
        m_lists.pUnReadList = &m_unread;
    }

    std::string IndexPath() const { return m_folder.Path("FORUMX/ROOM01.IDX"); }
    void WriteCapture(const char* extension, const std::string& lines)
    {
        m_folder.Write(std::string("FORUMX/ROOM01") + extension, Crlf(lines));
    }
    static std::vector<RecordView> Records(CRoomDoc& doc)
    {
        std::vector<RecordView> out;
        for (int i = 0; i < doc.GetRecordCount(); ++i) {
            const IdxRecord* r = doc.GetTable().GetRecord(i);
            out.push_back({r->wNumber, r->wReplyTo, r->wFlags, r->wParent});
        }
        return out;
    }
    // The thread order as "depth:number" words.
    static std::string Threads(CRoomDoc& doc)
    {
        std::string out;
        for (int t = 0; t < doc.GetThreadCount(); ++t) {
            const ThreadOrderEntry* e = doc.GetThreadEntry(t);
            out += (out.empty() ? "" : " ") + std::to_string(e->wDepth) + ":" + std::to_string(e->wNumber);
        }
        return out;
    }
    static std::string Text(CRoomDoc& doc, int order, int index)
    {
        CString text;
        return doc.GetArticleText(text, nullptr, order, index).str();
    }

    CUnReadList m_unread;
    CTestStoreLists m_lists;
};

} // namespace roomtest
