/*
 * Sets up the mail store of one user and opens a CMailDoc on it. Texts get in by two routes: a
 * capture written through COutputFile, which the document then imports, or entries put directly
 * into the text file and the index table of an open document. MailDocTest prepares the folder and
 * lists, which must exist before a document is opened; MailEntryTest adds the open document and an
 * in-memory image of the text file. Tests then compare the document's records with the bytes on
 * disk.
 */
#pragma once
// A data folder with the MAIL folder, the application's mail list and the store's lists, for the
// mail document's tests; captures are written through the output file as the autopilots write them.
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "mail/MailDB.h"
#include "mail/MailDoc.h"
#include "platform/base/CTime.h"
#include "store/AutoDeleteList.h"
#include "res/resource.h"
#include "store/OutputFile.h"
#include "store/RoomNameList.h"
#include "store/StoreSeams.h"
#include "tests/store/StoreListBytes.h"
#include "tests/store/TestStoreLists.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

inline constexpr char kMailUser[] = "ABC12345";

class MailDocTest : public StoreListTest {
protected:
    void SetUp() override
    {
        // A failure here returns from this SetUp only. A derived SetUp that called it still goes
        // on.
        ASSERT_TRUE(m_folder.MakeFolder("MAIL"));
        m_rules.AddMissingDefaults();
        m_lists.pAutoDeleteList = &m_rules;
        m_lists.pUnReadList = &m_unread;
        m_app.m_pMailList = std::make_unique<CMailList>();
    }

    // A full path for OnOpenDocument, unlike the two names below, which are relative to the data
    // folder.
    std::string IndexPath() const { return m_folder.Path(std::string("MAIL/") + kMailUser + ".MIX"); }
    std::string TextName() const { return std::string("MAIL/") + kMailUser + ".TXT"; }
    std::string CaptureName() const { return std::string("MAIL\\") + kMailUser + ".NE$"; }
    std::string Header() const
    {
        // The last character of the constant is its line end, which is replaced by the CR LF used
        // in the file.
        const std::string header = CArticleDoc::HeaderLineText;
        return header.substr(0, header.size() - 1) + "\r\n";
    }
    CMailData* MailData() { return m_app.m_pMailList->Find(kMailUser); }

    // A 73-column title line: sender 0-15, date 16-20, flag 22, kind 23, subject 25-64, key 65-72.
    static std::string Title(const char* sender, const char* kind, const char* subject, const char* key)
    {
        CString s = sender, t = subject;
        PadRightWithSpaces(s, 16);
        PadRightWithSpaces(t, 40);
        // Sender 16 and "12/20 " 6 put the flag at 22, then kind at 23, a space, and the subject
        // at 25, so the key starts at 65. This holds only for a kind of one character.
        return s.str() + "12/20 " + " " + kind + " " + t.str() + key;
    }
    // A 14-digit stamp some days before now.
    static std::string Stamp(int daysAgo, int second = 0)
    {
        // The second is added, so a larger value gives a later stamp and keeps stamps of the same
        // day apart.
        const CTime t(CTime::GetCurrentTime().GetTime() - daysAgo * 86400LL + second);
        return t.Format("%Y%m%d%H%M%S").str();
    }
    static LONG StampTime(const std::string& stamp)
    {
        // The reverse of Stamp: "20240305070809" is cut into 2024, 3, 5, 7, 8 and 9. stoi reads
        // decimal, so the leading zeros do no harm.
        return LONG(CTime(std::stoi(stamp.substr(0, 4)), std::stoi(stamp.substr(4, 2)), std::stoi(stamp.substr(6, 2)),
                          std::stoi(stamp.substr(8, 2)), std::stoi(stamp.substr(10, 2)), std::stoi(stamp.substr(12, 2)))
                        .GetTime());
    }

    struct CaptureLine {
        bool marker;
        std::string text;
    };
    // Marker lines through WriteMarkerLine, host lines ("\n" added) through WriteString.
    void WriteCapture(const std::vector<CaptureLine>& lines)
    {
        COutputFile out;
        ASSERT_TRUE(out.Open(CaptureName().c_str(), TRUE));
        for (const CaptureLine& line : lines) {
            if (line.marker)
                out.WriteMarkerLine(line.text.c_str());
            else
                out.WriteString((line.text + "\n").c_str());
        }
        // Closed here so that the capture is complete before a test imports it.
        out.Close();
    }

    std::unique_ptr<CMailDoc> OpenDoc()
    {
        auto doc = std::make_unique<CMailDoc>();
        // EXPECT, because ASSERT cannot be used in a function that returns a value. The document
        // is returned even if the open failed.
        EXPECT_TRUE(doc->OnOpenDocument(IndexPath().c_str()));
        return doc;
    }
    std::string StoredText(CMailDoc& doc, int index)
    {
        // Reads the bytes from disk by offset and length, without the document's own text
        // handling. The index must be valid.
        const MailIndexRecord* record = doc.GetMailRecord(index);
        return m_folder.Read(TextName()).substr(record->dwTextOffset, record->dwTextLength);
    }
    // The key is taken by its length of 8, since the field has no terminating zero.
    static std::string Key(const MailIndexRecord* record) { return std::string(record->chKey, 8); }

    CAutoDeleteList m_rules;
    CUnReadList m_unread;
    // Declared after the two lists it points to, so it is destroyed before them.
    CTestStoreLists m_lists;
};

// Entries written straight into the text file and the index of an open document.
class MailEntryTest : public MailDocTest {
protected:
    void SetUp() override
    {
        MailDocTest::SetUp();
        m_doc = OpenDoc();
    }
    // Appends an entry of these lines (each ending CR LF in the file) to the text file.
    MailIndexRecord AddEntry(const std::vector<std::string>& lines, WORD flags, WORD kind, const char* key = "        ")
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        MailIndexRecord record{};
        record.lTime = LONG(CTime::GetCurrentTime().GetTime());
        record.wFlags = flags;
        record.wKind = kind;
        // The offset is the size before this entry's text is added: after a first entry of 17
        // bytes the next one starts at 17.
        record.dwTextOffset = DWORD(m_text.size());
        record.dwTextLength = DWORD(text.size());
        // Copies 8 bytes whatever the key's length, so a key must have at least 8 characters. The
        // default is 8 spaces.
        std::memcpy(record.chKey, key, 8);
        m_text += text;
        // Rewrites the whole file from m_text, so text that the document itself had appended would
        // be lost by a later AddEntry.
        m_folder.Write(TextName(), m_text);
        *static_cast<MailIndexRecord*>(m_doc->GetTable().Add()) = record;
        return record;
    }
    struct Parsed {
        BOOL result;
        std::string address, name, subject, owner;
    };
    // The record is passed in and not looked up, so a test can parse one that it has altered. The
    // file is opened anew for each call and thus shows its present state on disk.
    Parsed Parse(const MailIndexRecord& record, int mode)
    {
        CString path;
        m_doc->GetTextFilePath(path);
        CTextFile file;
        EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText));
        CString address, name, subject, owner;
        const BOOL result = m_doc->ParseMailReplyAddress(address, name, subject, owner, file, record, mode);
        return {result, address.str(), name.str(), subject.str(), owner.str()};
    }

    std::unique_ptr<CMailDoc> m_doc;
    std::string m_text;
};
