#include "store/CaptureImport.h"

#include "app/QuilvexApp.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "store/ArticleDoc.h"

CCaptureImport::CCaptureImport(CArticleDoc* pDoc) : m_pDoc(pDoc) {}

CCaptureImport::~CCaptureImport()
{
    m_Reader.Close();
    if (m_TextFile.IsOpen())
        m_TextFile.Abort();
    if (m_bStatusSaved && AfxGetApp())
        GetQuilvexApp()->SetStatusPaneText(m_strSavedStatus);
}

BOOL CCaptureImport::Open(const char* capturePath)
{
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
    m_TextFile.SeekToEnd();
    if (AfxGetApp()) {
        m_strSavedStatus = GetQuilvexApp()->GetStatusPaneText();
        m_bStatusSaved = TRUE;
    }
    return TRUE;
}

DWORD CCaptureImport::AppendText(const CString& text, DWORD& offset)
{
    CString stored = text;
    stored.Replace("\n", "\r\n");
    offset = m_TextFile.GetPosition();
    m_TextFile.Write((const char*)stored, UINT(stored.GetLength()));
    if (m_pDoc->UsesRecordSeparators())
        m_TextFile.Write(CArticleDoc::RecordSeparator, CArticleDoc::kRecordSeparatorLength);
    return DWORD(stored.GetLength());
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
    m_TextFile.Close();
    m_Reader.Close();
    m_pDoc->UpdateAllViews(nullptr);
    m_pDoc->SetModifiedFlag();
    m_pDoc->SaveIfImmediate();
}

WORD CCaptureImport::MergeKeptFlags(WORD newFlags, WORD oldFlags)
{
    return WORD((newFlags & ~g_wKeptRecordFlags) | (oldFlags & g_wKeptRecordFlags));
}
