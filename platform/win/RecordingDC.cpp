#include "platform/win/RecordingDC.h"

#include "platform/win/CRect.h"

void CRecordingDC::Draw(const DrawRecord& record, const BitmapPixels*)
{
    m_records.push_back(record);
}

std::vector<const DrawRecord*> CRecordingDC::OfKind(DrawKind kind) const
{
    std::vector<const DrawRecord*> found;
    for (const DrawRecord& record : m_records) {
        if (record.kind == kind)
            found.push_back(&record);
    }
    return found;
}

const DrawRecord* CRecordingDC::TextAt(int x, int y) const
{
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        RECT box = it->TextBox();
        if (it->IsText() && PtInRect(&box, POINT{x, y}))
            return &*it;
    }
    return nullptr;
}

std::string CRecordingDC::AllText() const
{
    std::string all;
    bool first = true;
    LONG top = 0;
    for (const DrawRecord& record : m_records) {
        if (!record.IsText() || record.text.empty())
            continue;
        if (!first && record.pt.y != top)
            all += '\n';
        all += record.text;
        top = record.pt.y;
        first = false;
    }
    return all;
}

HDC CreateRecordingDC(int width, int height)
{
    return CreateSurfaceDC(std::make_unique<CRecordingDC>(), width, height);
}

CRecordingDC* GetRecording(HDC dc)
{
    return dynamic_cast<CRecordingDC*>(GetSurface(dc));
}
