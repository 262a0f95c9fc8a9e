// Saving a document: the file is replaced only by a copy that reached the disk whole, and a save
// that fails says so (AFX_IDP_FAILED_TO_SAVE_DOC) and leaves the file and its neighbours as they were.
#include "platform/base/SafeSave.h"
#include "platform/win/CDocument.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Stores its text; fails as told.
class CSaveTestDoc : public CDocument {
public:
    std::string m_text;
    enum class Fails { No, Archive, User } m_fails = Fails::No;
    void Serialize(CArchive& ar) override
    {
        if (m_fails == Fails::Archive)
            AfxThrowArchiveException(CArchiveException::generic);
        if (m_fails == Fails::User)
            AfxThrowUserException();
        for (size_t at = 0; at < m_text.size(); at += 100) // fills the archive's buffer more than once
            ar.Write(m_text.data() + at, UINT(std::min<size_t>(100, m_text.size() - at)));
    }
};

class DocumentSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.Write("notes.log", "current");
        m_folder.Write("notes.OLD", "previous");
        m_doc.m_text = std::string(9000, 'n');
        m_doc.SetModifiedFlag();
    }
    // Both files as they were and nothing beside them.
    void ExpectUntouched()
    {
        EXPECT_TRUE(m_folder.Read("notes.log") == "current");
        EXPECT_EQ(m_folder.Read("notes.OLD"), "previous");
        EXPECT_EQ(m_folder.Names(), (std::set<std::string>{"notes.log", "notes.OLD"}));
        EXPECT_TRUE(m_doc.IsModified());
    }

    CTestFolder m_folder;
    std::string m_path = m_folder.Path("notes.log");
    CSaveTestDoc m_doc;
};

TEST_F(DocumentSaveTest, SavesOverTheFile)
{
    CMessageBoxResponder boxes; // none expected
    EXPECT_TRUE(m_doc.OnSaveDocument(m_path.c_str()));
    EXPECT_TRUE(m_folder.Read("notes.log") == m_doc.m_text);
    EXPECT_EQ(m_folder.Names(), (std::set<std::string>{"notes.log", "notes.OLD"}));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(DocumentSaveTest, AFailingDiskIsReportedAndLeavesTheFile)
{
    for (const CDiskFault& c : kDiskFaults) {
        SCOPED_TRACE(c.what);
        CMessageBoxResponder boxes;
        boxes.OnHelpId(AFX_IDP_FAILED_TO_SAVE_DOC, IDOK);
        CDiskFaultScope faults(c);
        EXPECT_FALSE(m_doc.OnSaveDocument(m_path.c_str()));
        ExpectUntouched();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].messageId, UINT(AFX_IDP_FAILED_TO_SAVE_DOC));
        EXPECT_EQ(boxes.Shown()[0].text, "ドキュメントを保存できませんでした。");
        EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
}

TEST_F(DocumentSaveTest, AnArchiveErrorIsReportedAndAUserExceptionIsNot)
{
    {
        m_doc.m_fails = CSaveTestDoc::Fails::Archive;
        CMessageBoxResponder boxes;
        boxes.OnHelpId(AFX_IDP_FAILED_TO_SAVE_DOC, IDOK);
        EXPECT_FALSE(m_doc.OnSaveDocument(m_path.c_str()));
        EXPECT_EQ(boxes.Shown().size(), 1u);
        ExpectUntouched();
    }
    m_doc.m_fails = CSaveTestDoc::Fails::User; // the document reported it itself
    CMessageBoxResponder boxes;
    EXPECT_FALSE(m_doc.OnSaveDocument(m_path.c_str()));
    EXPECT_TRUE(boxes.Shown().empty());
    ExpectUntouched();
}

} // namespace
