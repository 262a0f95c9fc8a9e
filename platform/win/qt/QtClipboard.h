#pragma once
// The desktop's clipboard behind the window system's: CF_TEXT goes out as Unicode text with the
// desktop's line ends, and text another program copied comes back as CP932 with CR LF.
#include "platform/win/Clipboard.h"

#include <QString>

class CQtClipboard : public IClipboardBackend {
public:
    void Publish(const std::optional<std::string>& text) override;
    std::optional<std::string> TakeForeignText() override;

private:
    QString m_published; // what we put there last, to tell another program's text from ours
    bool m_bHasPublished = false;
};
