#pragma once
// A standard dialog template built in memory, for the layer's own small dialogs and for tests:
// the header, then each item aligned to 4 bytes, texts as UTF-16 from CP932.
#include "platform/win/WinUser.h"

#include <vector>

class CDialogTemplateBuilder {
public:
    // Dialog units; a face gives DS_SETFONT with the point size.
    CDialogTemplateBuilder(DWORD style, const char* caption, short x, short y, short cx, short cy,
                           WORD pointSize = 0, const char* face = nullptr);

    // A control of a standard class ("BUTTON", "EDIT", "STATIC", ...): WS_CHILD | WS_VISIBLE are added.
    CDialogTemplateBuilder& Item(const char* className, const char* text, WORD id, DWORD style, short x,
                                 short y, short cx, short cy, DWORD exStyle = 0);
    // A control whose text is a resource ordinal (an icon of a static).
    CDialogTemplateBuilder& OrdinalItem(const char* className, WORD ordinal, WORD id, DWORD style, short x,
                                        short y, short cx, short cy);

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_bytes.data()); }
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    void Word(WORD w);
    void Dword(DWORD d);
    void String(const char* cp932);
    void Align();
    void ItemHeader(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, WORD id,
                    const char* className);

    std::vector<BYTE> m_bytes;
    WORD m_items = 0;
};
