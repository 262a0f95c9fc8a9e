// The profile document: profiles of a capture in ID order, a re-read replacing a record only when
// its text changed, the index file byte for byte, and the services the mail dialogs ask.
#include "store/ProfDoc.h"

#include "platform/base/CTime.h"
#include "store/AutoDeleteList.h"
#include "store/RoomNameList.h"
#include "store/SortedStringArray.h"
#include "tests/store/CaptureWriter.h"
#include "tests/store/StoreListBytes.h"
#include "tests/store/TestStoreLists.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// The tests feed small captures to a CProfDoc and check the records, texts and files it makes of
// them. Import writes the capture file and has the document merge it: a new ID becomes a record in
// ID order, and a known ID is compared with its stored text. Texts go to PROFILE.TXT and the
// record table to PROFILE.FIX, which is written by OnSaveDocument. The rule and unread lists must
// be hooked up in SetUp before a document is used.
class ProfDocTest : public StoreListTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("PROFILE"));
        m_rules.AddMissingDefaults();
        m_lists.pAutoDeleteList = &m_rules;
        m_lists.pUnReadList = &m_unread;
    }
    std::string IndexPath() const { return m_folder.Path("PROFILE/PROFILE.FIX"); }
    // Returns the whole article, which is a heading line of ID, two spaces and handle, then the
    // profile's lines.
    std::string Text(CProfDoc& doc, int index)
    {
        CString text;
        return doc.GetArticleText(text, nullptr, 0, index).str();
    }
    // The length is given explicitly so that the ID field needs no terminating null.
    std::string Id(CProfDoc& doc, int index) { return std::string(doc.GetRecord(index)->achUserID, 8); }
    void Import(CProfDoc& doc, const std::string& capture)
    {
        WriteCaptureLines("PROFILE\\PROFILE.NE$", capture);
        doc.ImportCaptureFile();
    }

    CAutoDeleteList m_rules;
    CUnReadList m_unread;
    CTestStoreLists m_lists;
};

TEST_F(ProfDocTest, ProfilesStandInIdOrderAndTheIndexBytes)
{
    EXPECT_EQ(m_app.m_pProfDoc, nullptr);
    {
        CProfDoc doc;
        // The constructor registers the document with the app and the destructor clears the
        // pointer, which is why this part has its own block.
        EXPECT_EQ(m_app.m_pProfDoc, &doc);
        ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
        // A marker holds an 8-character ID, a 14-digit time and the handle: CCC33333,
        // 19961215093005, はなこ. The profiles arrive as C, A, B and must end up as A, B, C. The
        // "stray" line before the first marker belongs to no profile and is dropped.
        Import(doc, "stray\n/)$PROFILE(CCC3333319961215093005はなこ\nI am C\n"
                    "/)$PROFILE(AAA1111119961215093006\nA line\n/)$PROFILE(BBB2222219961215093007 b\nB\n");
        ASSERT_EQ(doc.GetRecordCount(), 3);
        EXPECT_EQ(Id(doc, 0), "AAA11111");
        EXPECT_EQ(Id(doc, 1), "BBB22222");
        EXPECT_EQ(Id(doc, 2), "CCC33333");
        EXPECT_EQ(Text(doc, 0), "AAA11111  \r\nA line\r\n"); // an empty handle
        // The handle is " b" with its leading space kept, hence three spaces after the ID.
        EXPECT_EQ(Text(doc, 1), "BBB22222   b\r\nB\r\n");
        EXPECT_EQ(Text(doc, 2), "CCC33333  はなこ\r\nI am C\r\n");
        // The unary plus makes a plain value, so EXPECT_EQ binds its reference to that and not to
        // the record's field.
        EXPECT_EQ(+doc.GetRecord(2)->lTime, LONG(CTime(1996, 12, 15, 9, 30, 5).GetTime()));
        EXPECT_EQ(doc.GetRecord(2)->wFlags & 0x49, 0x49);

        EXPECT_TRUE(doc.HasProfile("CCC33333"));
        EXPECT_FALSE(doc.HasProfile("DDD44444"));
        CString text;
        CTime last;
        doc.GetProfileText("CCC33333", &text, &last);
        EXPECT_EQ(text, "I am C\r\n");
        EXPECT_EQ(last, CTime(1996, 12, 15, 9, 30, 5));
        // Both variables still hold the values for CCC33333, so this also shows that an unknown ID
        // overwrites them with an empty text and the start of 1987.
        doc.GetProfileText("DDD44444", &text, &last);
        EXPECT_EQ(text, "");
        EXPECT_EQ(last, CTime(1987, 1, 1, 0, 0, 0));

        // Version 0, the position, the table; no view level.
        doc.OnSaveDocument(IndexPath().c_str());
        // After the two zeros come the record size, 28, and the record count, 3. The records
        // follow as they lie in memory, so a change to their layout changes the file format.
        Bytes expected = W(0) + D(0) + W(28) + D(3);
        for (int i = 0; i < 3; ++i) {
            const BYTE* r = reinterpret_cast<const BYTE*>(doc.GetRecord(i));
            expected += Bytes(r, r + 28);
        }
        EXPECT_EQ(FirstDifference(ReadFile("PROFILE/PROFILE.FIX"), expected), "equal");
    }
    EXPECT_EQ(m_app.m_pProfDoc, nullptr);
    const Bytes saved = ReadFile("PROFILE/PROFILE.FIX");
    CProfDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(IndexPath().c_str()));
    EXPECT_EQ(Text(reopened, 2), "CCC33333  はなこ\r\nI am C\r\n");
    // Loading and saving without a change must give back the same bytes.
    reopened.OnSaveDocument(IndexPath().c_str());
    EXPECT_EQ(FirstDifference(ReadFile("PROFILE/PROFILE.FIX"), saved), "equal");
}

TEST_F(ProfDocTest, ReReadReplacesOnlyAChangedText)
{
    CProfDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    Import(doc, "/)$PROFILE(AAA1111119961215093006たろう\none\ntwo\n");
    *doc.GetRecordFlags(0, 0) &= WORD(~0x48); // read in between
    const std::string textFile = m_folder.Read("PROFILE/PROFILE.TXT");
    // Unchanged, twice in one capture too: only the last reading moves.
    Import(doc, "/)$PROFILE(AAA1111119961216093006たろう\none\ntwo\n/)$PROFILE(AAA1111119961217093006たろう\none\ntwo\n");
    ASSERT_EQ(doc.GetRecordCount(), 1);
    // lTime stays at the 15th, when the text last changed, while lLastReading passes the 16th and
    // ends on the 17th.
    EXPECT_EQ(+doc.GetRecord(0)->lTime, LONG(CTime(1996, 12, 15, 9, 30, 6).GetTime()));
    EXPECT_EQ(+doc.GetRecord(0)->lLastReading, LONG(CTime(1996, 12, 17, 9, 30, 6).GetTime()));
    EXPECT_EQ(doc.GetRecord(0)->wFlags & 0x48, 0);
    EXPECT_EQ(m_folder.Read("PROFILE/PROFILE.TXT"), textFile);

    // A changed line replaces the text, the selection kept, unread and new again; then a changed
    // handle within the same capture is compared with the text just written.
    doc.SelectRange(nullptr, 0, 0, 0);
    // "TWO" is as long as "two", so comparing lengths would miss the change. The readings at :06
    // and :07 each alter the text and the one at :08 does not, so lTime ends at :07 and
    // lLastReading at :08.
    Import(doc, "/)$PROFILE(AAA1111119961218093006たろう\none\nTWO\n/)$PROFILE(AAA1111119961218093007じろう\none\nTWO\n"
                "/)$PROFILE(AAA1111119961218093008じろう\none\nTWO\n");
    ASSERT_EQ(doc.GetRecordCount(), 1);
    EXPECT_EQ(Text(doc, 0), "AAA11111  じろう\r\none\r\nTWO\r\n");
    EXPECT_EQ(+doc.GetRecord(0)->lTime, LONG(CTime(1996, 12, 18, 9, 30, 7).GetTime()));
    EXPECT_EQ(+doc.GetRecord(0)->lLastReading, LONG(CTime(1996, 12, 18, 9, 30, 8).GetTime()));
    // 0x48 are the bits cleared earlier and now set again; 0x1000 is the selection that had to
    // survive the replacement.
    EXPECT_EQ(doc.GetRecord(0)->wFlags & 0x1048, 0x1048);
}

TEST_F(ProfDocTest, LongProfileAndSenders)
{
    std::string lines;
    for (int i = 0; i < 400; ++i)
        lines += std::string(99, 'p') + "\n"; // 40000 characters
    CProfDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    Import(doc, "/)$PROFILE(AAA1111119961215093006たろう\n" + lines + "/)$PROFILE(********19961215093006x\nhidden\n");
    // "*" sorts before "A", so the masked ID is record 0 and the long profile is record 1.
    ASSERT_EQ(doc.GetRecordCount(), 2);
    // Lines are kept while the text is shorter than 30000: the line that reaches it is the last.
    const std::string header = "AAA11111  たろう\n";
    // Rounds up to the line that reaches the limit. For a header under 100 bytes this is 300:
    // after 299 lines the text is still below 30000, so one more goes in. The stored length adds a
    // carriage return to the header and to each line, hence 1 and 101.
    const size_t kept = (30000 - header.size() + 99) / 100;
    EXPECT_EQ(+doc.GetRecord(1)->dwTextLength, header.size() + 1 + kept * 101);

    doc.SelectRange(nullptr, 0, 0, 1);
    CSortedStringArray ids;
    ASSERT_TRUE(doc.GetSelectedSenderIDs(&ids));
    // Both records are selected, yet one sender comes back, because the masked ID is left out.
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(*ids.GetAt(0), "AAA11111\bたろう");
}

} // namespace
