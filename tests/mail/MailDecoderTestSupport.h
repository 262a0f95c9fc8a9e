#pragma once
// Small helpers of the mail decoder tests: tool output with LF line ends made CR LF as the store
// keeps text, and the texts of the message boxes shown while a decoder runs.
#include "platform/base/MessageBox.h"

#include <string>
#include <vector>

inline std::string ToCrlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n' && (out.empty() || out.back() != '\r'))
            out += '\r';
        out += c;
    }
    return out;
}

// Every message box text shown while it lives; each box is answered OK.
class CMessageCapture {
public:
    CMessageCapture()
    {
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            texts.push_back(request.text.str());
            return IDOK;
        });
    }
    ~CMessageCapture() { SetMessageBoxHandler(m_previous); }
    CMessageCapture(const CMessageCapture&) = delete;
    CMessageCapture& operator=(const CMessageCapture&) = delete;

    std::vector<std::string> texts;

private:
    MessageBoxHandler m_previous;
};
