#pragma once
// A run of same-coloured bytes of one editor line, drawn with one ExtTextOut call and an advance
// of one cell a byte, whatever the font's own widths.
#include "platform/base/CObject.h"
#include "platform/win/WinGdi.h"

class CDC;

class CTextOutBatch : public CObject {
public:
    static constexpr int kMaxBytes = 512;

    CTextOutBatch(CDC* dc, int y, int cellWidth, int height, const COLORREF* textColors,
                  const COLORREF* backColors);
    ~CTextOutBatch() override;
    CTextOutBatch(const CTextOutBatch&) = delete;
    CTextOutBatch& operator=(const CTextOutBatch&) = delete;

    void AddChar(const char* ch, int x, int colorIndex);
    void AddDoubleChar(const char* ch, int x, int colorIndex);
    void Flush();

private:
    void Add(const char* bytes, int count, int x, int colorIndex);

    CDC* m_pDC;
    int m_nY;
    int m_nCellWidth;
    int m_nHeight;
    const COLORREF* m_pTextColors;
    const COLORREF* m_pBackColors;
    int m_nColorIndex = -1;
    int m_widths[kMaxBytes];
    int m_nCount = 0;
    const char* m_pRunText = nullptr;
    int m_nRunX = 0;
};
