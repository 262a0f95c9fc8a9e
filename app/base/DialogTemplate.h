#pragma once
// Dialog templates as the program creates them: a copy of the resource with the dialog font of
// the run (m_DialogFontInForce) in place of whatever font the resource names.
#include "platform/base/GlobalMemory.h"
#include "platform/base/Types.h"

class CFontSetting;

// The rewritten copy of the dialog resource, in fixed global memory that the caller frees with
// GlobalFree; nullptr when there is no such resource, it is not a whole standard template, or the
// memory cannot be had.
HGLOBAL LoadDialogTemplateWithFont(HINSTANCE module, LPCTSTR templateName);
// The same rewrite on a template's bytes, with the given font.
HGLOBAL RewriteDialogTemplate(const void* data, size_t size, const CFontSetting& font);
