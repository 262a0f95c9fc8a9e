#pragma once
// One line of the editor's text and the way it ends.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"

class CEditLine : public CObject {
public:
    // Bit 0 of the flag: the line was cut by wrapping and the text runs on into the next line
    // without a newline. No other bit is ever set.
    static constexpr BYTE kSoftBreak = 0x01;

    CEditLine() = default;
    CEditLine(const char* text, int length, BYTE flag) : m_strText(text, length), m_nFlag(flag) {}
    CEditLine(const CString& text, BYTE flag) : m_strText(text), m_nFlag(flag) {}
    CEditLine(const CEditLine& other) : CObject(), m_strText(other.m_strText), m_nFlag(other.m_nFlag) {}
    CEditLine& operator=(const CEditLine&) = delete;

    BOOL IsSoft() const { return (m_nFlag & kSoftBreak) != 0; }
    bool operator==(const CEditLine& other) const
    {
        return m_nFlag == other.m_nFlag && m_strText == other.m_strText;
    }

    CString m_strText; // the line's bytes, without a line end
    BYTE m_nFlag = 0;
};
