#pragma once
// The document behind the selector windows and the icon command window: their lists belong to the
// application, so it holds nothing and reads or writes no file.
#include "platform/win/CDocument.h"

class CNullDocument : public CDocument {
    DECLARE_SERIAL(CNullDocument)
public:
    CNullDocument() = default;
    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
};
