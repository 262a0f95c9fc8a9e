/*
 * Keeps the list of past search strings in memory and in its data file. Load starts from an empty
 * list and takes over the file's strings only once the whole read has succeeded. Remember changes
 * memory alone, so a Save has to follow for the change to last.
 */
#include "browser/SearchHistory.h"

#include "core/DataFile.h"
#include "platform/base/CArchive.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

void CSearchHistory::Load()
{
    m_Strings.RemoveAll();
    m_Strings.m_nCurrent = -1;
    m_bUnreadable = FALSE;
    CHistoryStringArray loaded;
    try {
        if (!SerializeDataFile(kFileName, 0, &loaded, IDS_10183))
            return;
    } catch (CArchiveException&) {
        return; // reported by the data-file routine; its backup stays for the next run
    } catch (CFileException&) {
        m_bUnreadable = TRUE;
        return;
    }
    m_Strings.Append(loaded);
    m_Strings.m_nCurrent = loaded.m_nCurrent;
    DropInvalidCurrent();
}

BOOL CSearchHistory::Save()
{
    if (m_bUnreadable)
        return FALSE;
    return SerializeDataFile(kFileName, 1, &m_Strings, IDS_10183);
}

void CSearchHistory::Remember(const CString& text)
{
    // The removal has to come first, as it could otherwise take out the new entry: with A, B, C
    // and the text C the list becomes C, A, B.
    m_Strings.Remove(text);
    m_Strings.InsertAt(0, text);
    m_Strings.m_nCurrent = 0;
    m_Strings.TrimFrom(kMaxStrings);
}

void CSearchHistory::FillComboBox(CComboBox* combo) const
{
    combo->ResetContent();
    for (int i = 0; i < m_Strings.GetSize(); ++i)
        combo->AddString(m_Strings.GetAt(i));
    if (m_Strings.m_nCurrent >= 0 && m_Strings.m_nCurrent < m_Strings.GetSize())
        combo->SetCurSel(int(m_Strings.m_nCurrent));
}

void CSearchHistory::DropInvalidCurrent()
{
    if (m_Strings.m_nCurrent < 0 || m_Strings.m_nCurrent >= m_Strings.GetSize())
        m_Strings.m_nCurrent = -1;
}
