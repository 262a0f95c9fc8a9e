#pragma once
// Dialog 376: the organiser's maintenance of a group forum. Not built yet: it answers as if
// cancelled and reserves nothing.
#include "platform/base/MessageBox.h"

class CKiosaData;
class CWnd;

class CKiosaMaintenanceDlg {
public:
    explicit CKiosaMaintenanceDlg(CKiosaData* kiosa, CWnd* = nullptr) : m_pKiosa(kiosa) {}
    int DoModal() { return IDCANCEL; }

    CKiosaData* m_pKiosa; // the list's, not owned
};
