#pragma once
#include "platform/base/Types.h"
#include <string>

// A byte-in, byte-out host that a link drives.
class CHostSide {
public:
    virtual ~CHostSide() = default;
    virtual void Receive(const std::string& bytes) = 0;
    // Lets time pass (reads the one clock).
    virtual void Poll() = 0;
    virtual std::string TakeOutput() = 0;
    // TRUE once the host has said its last: the link closes when that has gone out.
    virtual BOOL WantsClose() const { return FALSE; }
    // The caller has let go of the line (a modem sees its DTR drop).
    virtual void HangUp() {}
};
