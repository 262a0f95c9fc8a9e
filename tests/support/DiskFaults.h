#pragma once
// The failing disks that every crash-safe save is tested against: a write, the flush to disk and
// the rename each failing in turn, through the file layer's test seam.
#include "platform/base/SafeSave.h"

struct CDiskFault {
    const char* what;
    int failingWrite; // 1: the first write of the save fails
    BOOL failFlush;
    BOOL failRename;
};

// The save's first and second writes (a save of a few kilobytes makes two), its flush, its rename.
inline constexpr CDiskFault kDiskFaults[] = {
    {"the first write", 1, FALSE, FALSE},
    {"the second write", 2, FALSE, FALSE},
    {"the flush", 0, TRUE, FALSE},
    {"the rename", 0, FALSE, TRUE},
};

// The file layer failing as the case says, for as long as the object lives.
class CDiskFaultScope : public CFileFaults {
public:
    explicit CDiskFaultScope(const CDiskFault& fault)
    {
        m_nFailingWrite = fault.failingWrite;
        m_bFailFlush = fault.failFlush;
        m_bFailRename = fault.failRename;
    }
};
