/*
 * Edits the application's file and free-space settings through a dialog that works on copies.
 * EditSettings fills the dialog's members, runs it and writes them back on OK; in between,
 * DoDataExchange moves the values between members and controls. The free-space line is for
 * display: it is worked out when the dialog opens and does not go back to the settings.
 */
#include "app/FileOptionsDlg.h"

#include "core/PathUtils.h"
#include "app/QuilvexApp.h"

#include <cmath>

namespace {
// These IDs must agree with the controls of dialog template 184.
constexpr int kAutoFreeCheck = 408;
constexpr int kAutoFreeThresholdEdit = 409;
constexpr int kSaveOnUpdateCheck = 542;
constexpr int kSaveAllOnDisconnectCheck = 1090;
constexpr int kDeleteStxCheck = 1221;
constexpr int kTextFileWarningCheck = 1222;
constexpr int kDiskFreeWarningEdit = 1093;
constexpr int kDiskFreeThresholdEdit = 1092;
constexpr int kDiskFreeStatic = 1095;
} // namespace

CFileOptionsDlg::CFileOptionsDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

CString CFileOptionsDlg::FormatDiskFree(double freeBytes)
{
    // Rounded down to a tenth, so the line never promises more space than there is.
    const double tenths = std::floor(freeBytes * 10 / 1048576);
    // Example: 2,090,000 bytes are 19.93 tenths of a megabyte, cut to 19 and shown as 1.9, where
    // ordinary rounding would show 2.0.
    CString text;
    text.Format("%.1f MB 空き", tenths / 10);
    return text;
}

BOOL CFileOptionsDlg::OnInitDialog()
{
    // Set before the base call, whose first data exchange copies the member into the control.
    m_strDiskFree = FormatDiskFree(GetDiskFreeBytes());
    return CQvxDialog::OnInitDialog();
}

void CFileOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kAutoFreeCheck, m_bAutoFree);
    DDX_Text(pDX, kAutoFreeThresholdEdit, m_nAutoFreeThreshold);
    DDX_Check(pDX, kSaveOnUpdateCheck, m_bSaveOnUpdate);
    DDX_Check(pDX, kSaveAllOnDisconnectCheck, m_bSaveAllSettingsOnDisconnect);
    DDX_Check(pDX, kDeleteStxCheck, m_bDeleteStxFile);
    DDX_Check(pDX, kTextFileWarningCheck, m_bAddTextFileWarning);
    DDX_Text(pDX, kDiskFreeWarningEdit, m_dDiskFreeLowWarning);
    DDX_Text(pDX, kDiskFreeThresholdEdit, m_dDiskFreeLowThreshold);
    DDX_Text(pDX, kDiskFreeStatic, m_strDiskFree);
}

// A setting added to this dialog needs a line in both copy blocks: without the first one, OK would
// overwrite the application's value with the member's default.
INT_PTR CFileOptionsDlg::EditSettings(CQuilvexApp& app, CWnd* pParentWnd)
{
    CFileOptionsDlg dialog(pParentWnd);
    dialog.m_bAutoFree = app.AutoFree;
    dialog.m_nAutoFreeThreshold = app.AutoFreeThreshold;
    dialog.m_bSaveOnUpdate = app.SaveOnUpdate;
    dialog.m_bSaveAllSettingsOnDisconnect = app.SaveAllSettingsOnDisconnect;
    dialog.m_bDeleteStxFile = app.DeleteStxFile;
    dialog.m_bAddTextFileWarning = app.AddTextFileWarning;
    dialog.m_dDiskFreeLowWarning = app.DiskFreeLowWarning;
    dialog.m_dDiskFreeLowThreshold = app.DiskFreeLowThreshold;
    const INT_PTR result = dialog.DoModal();
    // Any result but OK leaves the application's settings as they were.
    if (result != IDOK)
        return result;
    app.AutoFree = dialog.m_bAutoFree;
    app.AutoFreeThreshold = dialog.m_nAutoFreeThreshold;
    app.SaveOnUpdate = dialog.m_bSaveOnUpdate;
    app.SaveAllSettingsOnDisconnect = dialog.m_bSaveAllSettingsOnDisconnect;
    app.DeleteStxFile = dialog.m_bDeleteStxFile;
    app.AddTextFileWarning = dialog.m_bAddTextFileWarning;
    app.DiskFreeLowWarning = dialog.m_dDiskFreeLowWarning;
    app.DiskFreeLowThreshold = dialog.m_dDiskFreeLowThreshold;
    return result;
}
