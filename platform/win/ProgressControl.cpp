// The progress bar class: a range, a position and a step, drawn as a filled part of the bar.
#include "platform/win/CommCtrl.h"

#include "platform/win/CommonControlParts.h"

#include <algorithm>

namespace controls::common {

namespace {

// With these defaults ten PBM_STEPIT messages fill the bar.
struct ProgressState {
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
};

// Stores pos cut to the range and returns the old position, which the messages hand back as their
// result. The min and max allow for a range given high end first, since std::clamp needs its lower
// bound first.
int SetProgressPos(HWND hwnd, ProgressState& state, int pos)
{
    const int previous = state.pos;
    state.pos = std::clamp(pos, std::min(state.low, state.high), std::max(state.low, state.high));
    if (state.pos != previous)
        Redraw(hwnd);
    return previous;
}

} // namespace

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Lifetime<ProgressState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    ProgressState& state = *StateOf<ProgressState>(hwnd);
    switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        // Packed before the range is overwritten. Each end keeps only 16 bits, so a high end of
        // 70000 is reported as 4464.
        const LRESULT previous = MAKELONG(WORD(state.low), WORD(state.high));
        if (message == PBM_SETRANGE) {
            state.low = LOWORD(DWORD(lParam));
            state.high = HIWORD(DWORD(lParam));
        } else {
            state.low = int(wParam);
            state.high = int(lParam);
        }
        // Pulls the old position into the new range. The separate Redraw is needed because the
        // fill changes even when the position does not: 50 fills half of 0..100 but a quarter of
        // 0..200.
        SetProgressPos(hwnd, state, state.pos);
        Redraw(hwnd);
        return previous;
    }
    case PBM_GETRANGE:
        if (PBRANGE* range = reinterpret_cast<PBRANGE*>(lParam)) {
            range->iLow = state.low;
            range->iHigh = state.high;
        }
        return wParam ? state.low : state.high;
    case PBM_SETPOS:
        return SetProgressPos(hwnd, state, int(wParam));
    case PBM_DELTAPOS:
        return SetProgressPos(hwnd, state, state.pos + int(wParam));
    case PBM_SETSTEP: {
        const int previous = state.step;
        state.step = int(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        const int previous = state.pos;
        // With 0..100, a step of 30 from 90 gives 120 and wraps to 20; a step of -30 from 10 gives
        // -20 and wraps to 80. A result still outside the range is clamped by SetProgressPos.
        int next = state.pos + state.step;
        // Past the end the bar starts over from the beginning.
        if (state.high > state.low && next > state.high)
            next = state.low + (next - state.high);
        else if (state.high > state.low && next < state.low)
            next = state.high - (state.low - next);
        SetProgressPos(hwnd, state, next);
        return previous;
    }
    case PBM_GETPOS:
        return state.pos;
    case WM_PAINT:
        Paint(hwnd, [&](HDC dc, RECT client) {
            FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
            const int span = state.high - state.low;
            // An empty or reversed range draws no fill, which also keeps the division below from
            // dividing by zero.
            if (span > 0) {
                RECT filled = client;
                // The product is taken in 64 bits so that wide ranges do not overflow. A bar 200
                // pixels wide at 25 of 0..100 is filled for 50 pixels.
                filled.right =
                    client.left + int(LONGLONG(client.right - client.left) * (state.pos - state.low) / span);
                if (filled.right > filled.left)
                    FillRect(dc, &filled, GetSysColorBrush(COLOR_HIGHLIGHT));
            }
        });
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace controls::common
