/*
 * Appends article texts from a capture to a document's text file by way of a memory buffer. Open
 * has to succeed first; then lines are read and texts appended in turn, and Finish writes out the
 * rest and updates the document. An offset counts the file's length plus the pending bytes, so it
 * is known before the text is written. The destructor cleans up an import that did not reach
 * Finish.
 */
#include "store/CaptureImport.h"

#include "app/QuilvexApp.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "store/ArticleDoc.h"

#include <algorithm>
#include <cstring>

CCaptureImport::CCaptureImport(CArticleDoc* pDoc) : m_pDoc(pDoc) {}

namespace {

constexpr size_t kTextWriteSize = 256 * 1024;

} // namespace

CCaptureImport::~CCaptureImport()
{
    m_Reader.Close();
    if (m_TextFile.IsOpen()) {
        // Broken off by an error: what was appended still goes out, as it did line by line; a
        // write failing here too is the same fault as the one being unwound.
        try {
            FlushText();
        } catch (CException&) {
        }
        m_TextFile.Abort();
    }
    if (m_bStatusSaved && AfxGetApp())
        GetQuilvexApp()->SetStatusPaneText(m_strSavedStatus);
}

BOOL CCaptureImport::Open(const char* capturePath)
{
    // Done before the end position is taken below, so the first article's offset lies behind the
    // header line.
    m_pDoc->WriteHeaderLine();
    CString textPath;
    m_pDoc->GetTextFilePath(textPath);
    if (!m_TextFile.Open(textPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite |
                                       CFile::typeBinary) ||
        !m_Reader.Open(capturePath)) {
        if (m_TextFile.IsOpen())
            m_TextFile.Close();
        AfxMessageBox(IDS_10018, MB_OKCANCEL | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_dwTextEnd = DWORD(m_TextFile.SeekToEnd());
    m_strPendingText.clear();
    if (AfxGetApp()) {
        m_strSavedStatus = GetQuilvexApp()->GetStatusPaneText();
        m_bStatusSaved = TRUE;
    }
    return TRUE;
}

DWORD CCaptureImport::AppendText(const CString& text, DWORD& offset)
{
    // With 1000 bytes in the file and 200 pending, the offset is 1200; a text "a\nb\n" then
    // returns length 6, as each LF grows to CR LF.
    offset = m_dwTextEnd + DWORD(m_strPendingText.size());
    const size_t before = m_strPendingText.size();
    const char* p = text.GetString();
    const char* const end = p + text.GetLength();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) {
            m_strPendingText.append(p, end);
            break;
        }
        m_strPendingText.append(p, lf);
        m_strPendingText.append("\r\n", 2);
        p = lf + 1;
    }
    const DWORD length = DWORD(m_strPendingText.size() - before);
    if (m_pDoc->UsesRecordSeparators())
        m_strPendingText.append(CArticleDoc::RecordSeparator, CArticleDoc::kRecordSeparatorLength);
    if (m_strPendingText.size() >= kTextWriteSize)
        FlushText();
    return length;
}

void CCaptureImport::FlushText()
{
    if (m_strPendingText.empty())
        return;
    m_TextFile.Write(m_strPendingText.data(), UINT(m_strPendingText.size()));
    m_dwTextEnd += DWORD(m_strPendingText.size());
    m_strPendingText.clear();
}

std::string CCaptureImport::ReadStoredText(DWORD offset, UINT count)
{
    // The wanted text may still be pending; once flushed, m_dwTextEnd is the real end of the file
    // and bounds the count.
    FlushText();
    if (offset >= m_dwTextEnd)
        return std::string();
    std::string bytes(std::min<DWORD>(count, m_dwTextEnd - offset), '\0');
    m_TextFile.Seek(LONG(offset), CFile::begin);
    bytes.resize(m_TextFile.Read(bytes.data(), UINT(bytes.size())));
    // FlushText writes at the current position, so without this seek the next flush would
    // overwrite stored texts.
    m_TextFile.Seek(LONG(m_dwTextEnd), CFile::begin);
    return bytes;
}

void CCaptureImport::CountUnit()
{
    if (++m_nCount % 10 != 0 || !AfxGetApp())
        return;
    CString text = LoadStringResource(IDS_10019);
    CString count;
    count.Format("(%d)...", m_nCount);
    GetQuilvexApp()->SetStatusPaneText(text + count);
}

void CCaptureImport::Finish()
{
    FlushText();
    m_TextFile.Close();
    m_Reader.Close();
    m_pDoc->UpdateAllViews(nullptr);
    m_pDoc->SetModifiedFlag();
    m_pDoc->SaveIfImmediate();
}

WORD CCaptureImport::MergeKeptFlags(WORD newFlags, WORD oldFlags)
{
    // With a mask of 0x30, new flags 0x49 and old flags 0x10 give 0x59: the masked bits come from
    // the old record even where they are clear there.
    return WORD((newFlags & ~g_wKeptRecordFlags) | (oldFlags & g_wKeptRecordFlags));
}
