#pragma once
// The headless surface: every drawing call on a recording device context appends a record that
// tests read back (what was drawn, where, in which colours and font).
#include "platform/win/DrawingSurface.h"

#include <string>
#include <vector>

class CRecordingDC : public CDrawingSurface {
public:
    void Draw(const DrawRecord& record, const BitmapPixels* source) override;

    const std::vector<DrawRecord>& Records() const { return m_records; }
    void Clear() { m_records.clear(); }
    // A paint of area is about to cover what was drawn wholly inside it: those records go, so a
    // window repainted again and again keeps only what it shows.
    void DropCoveredBy(const RECT& area);
    // ScrollWindow's move: what was drawn inside scroll goes by dx, dy, cut to what lands inside
    // clip; what the moved pixels cover is gone.
    void Scroll(int dx, int dy, const RECT& scroll, const RECT& clip);
    // The records of one kind, in drawing order.
    std::vector<const DrawRecord*> OfKind(DrawKind kind) const;
    // The text drawn last whose cells cover the point; nullptr when none does.
    const DrawRecord* TextAt(int x, int y) const;
    // Every text in drawing order as it reads: texts that start on the same top follow each other,
    // a text on another top begins a new line ("\n").
    std::string AllText() const;

private:
    std::vector<DrawRecord> m_records;
};

// A device context of width x height pixels that owns its recording. Free with DeleteDC.
HDC CreateRecordingDC(int width, int height);
// The recording behind a device context (memory contexts record too); nullptr when it has none.
CRecordingDC* GetRecording(HDC dc);
