/*
 * Keeps drawing calls as an ordered list of records instead of pixels and answers questions about
 * them. Draw appends to the list, while Scroll and DropCoveredBy thin it by comparing each
 * record's clip with the area that moves or is painted over. The lookups read the list in drawing
 * order, or backwards where the topmost text counts. OfKind and TextAt return pointers into the
 * list, so these hold only until the next call that changes it.
 */
#include "platform/win/RecordingDC.h"

#include "platform/win/CRect.h"

#include <algorithm>

void CRecordingDC::Draw(const DrawRecord& record, const BitmapPixels*)
{
    m_records.push_back(record);
}

namespace {
// All positions move together, because Extent reads a different one depending on the record.
void OffsetRecord(DrawRecord& record, int dx, int dy)
{
    ::OffsetRect(&record.rect, dx, dy);
    record.pt.x += dx;
    record.pt.y += dy;
    for (POINT& point : record.points) {
        point.x += dx;
        point.y += dy;
    }
}

// Where the record drew, near enough to tell whether it is still in sight.
RECT Extent(const DrawRecord& record)
{
    if (record.IsText())
        return record.TextBox();
    if (record.points.empty())
        return record.kind == DrawKind::SetPixel
                   ? RECT{record.pt.x, record.pt.y, record.pt.x + 1, record.pt.y + 1}
                   : record.rect;
    // Right and bottom edges are exclusive, hence the 1: a lone point at 5,5 gives the box 5..6,
    // and a level line still has a height that IntersectRect can meet.
    RECT box{record.points[0].x, record.points[0].y, record.points[0].x + 1, record.points[0].y + 1};
    for (const POINT& point : record.points)
        box = RECT{std::min(box.left, point.x), std::min(box.top, point.y), std::max(box.right, point.x + 1),
                   std::max(box.bottom, point.y + 1)};
    return box;
}

bool Covers(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
} // namespace

void CRecordingDC::Scroll(int dx, int dy, const RECT& scroll, const RECT& clip)
{
    // Where the moved pixels end up, cut to clip.
    CRect landed(scroll);
    landed.OffsetRect(dx, dy);
    landed.IntersectRect(&landed, &clip);
    std::vector<DrawRecord> kept;
    for (DrawRecord& record : m_records) {
        CRect moved;
        // A record clipped wholly outside the scrolled area stays put, unless the moved pixels
        // cover its whole clip.
        if (!moved.IntersectRect(&record.state.clip, &scroll)) {
            if (landed.IsRectEmpty() || !Covers(landed, record.state.clip))
                kept.push_back(std::move(record));
            continue;
        }
        // Scrolling 0..100 up by 10 turns a clip of 0..100 into 0..90. Text at 5..15 moves to
        // -5..5 and is kept; text at 0..8 moves to -10..-2, no longer meets the clip and is
        // dropped.
        moved.OffsetRect(dx, dy);
        if (!moved.IntersectRect(&moved, &clip))
            continue;
        OffsetRecord(record, dx, dy);
        const RECT extent = Extent(record);
        CRect seen;
        if (!seen.IntersectRect(&moved, &extent))
            continue;
        record.state.clip = moved;
        kept.push_back(std::move(record));
    }
    m_records = std::move(kept);
}

void CRecordingDC::DropCoveredBy(const RECT& area)
{
    std::erase_if(m_records, [&](const DrawRecord& record) { return Covers(area, record.state.clip); });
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
    // Searched from the end because later text lies over earlier text.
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
        // Empty texts are passed over before top is updated, so they cannot cause a line break.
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
