/*
 * Gathers characters into a run while colour, address and position follow on from the last one,
 * and draws the run when one of them does not, when it is full or when the batch ends. Only a
 * pointer to the text is kept, so the line's bytes must stay in place until the run is flushed.
 */
#include "editor/TextOutBatch.h"

#include "platform/win/CDC.h"

CTextOutBatch::CTextOutBatch(CDC* dc, int y, int cellWidth, int height, const COLORREF* textColors,
                             const COLORREF* backColors)
    : m_pDC(dc), m_nY(y), m_nCellWidth(cellWidth), m_nHeight(height), m_pTextColors(textColors),
      m_pBackColors(backColors)
{
}

CTextOutBatch::~CTextOutBatch()
{
    Flush();
}

void CTextOutBatch::AddChar(const char* ch, int x, int colorIndex)
{
    Add(ch, 1, x, colorIndex);
}

void CTextOutBatch::AddDoubleChar(const char* ch, int x, int colorIndex)
{
    Add(ch, 2, x, colorIndex);
}

void CTextOutBatch::Add(const char* bytes, int count, int x, int colorIndex)
{
    // The run's bytes follow each other in the line, so a new run starts where they do not.
    const bool continues = m_nCount > 0 && colorIndex == m_nColorIndex && m_nCount + count <= kMaxBytes &&
                           bytes == m_pRunText + m_nCount && x == m_nRunX + m_nCount * m_nCellWidth;
    if (!continues) {
        Flush();
        m_nColorIndex = colorIndex;
        m_pRunText = bytes;
        m_nRunX = x;
    }
    // A double-byte character adds two entries of one cell, since ExtTextOut counts bytes here:
    // with cells of 8, a run of 3 bytes at x = 16 goes on at 40.
    for (int i = 0; i < count; ++i)
        m_widths[m_nCount++] = m_nCellWidth;
}

void CTextOutBatch::Flush()
{
    if (m_nCount == 0)
        return;
    m_pDC->SetTextColor(m_pTextColors[m_nColorIndex]);
    m_pDC->SetBkColor(m_pBackColors[m_nColorIndex]);
    const RECT cells{m_nRunX, m_nY, m_nRunX + m_nCellWidth * m_nCount, m_nY + m_nHeight};
    m_pDC->ExtTextOut(m_nRunX, m_nY, ETO_OPAQUE, &cells, m_pRunText, UINT(m_nCount), m_widths);
    m_nCount = 0;
    m_nColorIndex = -1;
}
