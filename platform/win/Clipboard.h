#pragma once
// The clipboard's seam to the desktop. Headless the clipboard lives in the process alone; a
// backend that has a desktop clipboard mirrors CF_TEXT to it and offers the desktop's text back.
#include "platform/win/WinUser.h"

#include <optional>
#include <string>

class IClipboardBackend {
public:
    virtual ~IClipboardBackend() = default;
    // CloseClipboard after the clipboard changed: the CF_TEXT bytes (CP932, without the
    // terminator), or nullopt when the clipboard holds no text now.
    virtual void Publish(const std::optional<std::string>& text) = 0;
    // At OpenClipboard: text that another program put on the desktop clipboard since the last
    // Publish (CP932), which replaces the clipboard's contents; nullopt when there is none.
    virtual std::optional<std::string> TakeForeignText() = 0;
};

// Returns the previous backend; nullptr restores the process-local clipboard.
IClipboardBackend* SetClipboardBackend(IClipboardBackend* backend);

// Tests: closes the clipboard and drops its contents and owner (registered formats stay).
void ResetClipboard();
