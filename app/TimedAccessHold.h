#pragma once
// Held by a window in which the user chooses what an access does: while one exists no timed access
// starts (the application's timer depth stays raised).
class CTimedAccessHold {
public:
    CTimedAccessHold();
    ~CTimedAccessHold();
    CTimedAccessHold(const CTimedAccessHold&) = delete;
    CTimedAccessHold& operator=(const CTimedAccessHold&) = delete;
};
