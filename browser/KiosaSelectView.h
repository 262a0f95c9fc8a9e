#pragma once
// The group-forum (KIOSA) selector's form: the registered group forums, live and archived, with the
// chosen one's information line, password, reading ID and handle and walk settings, and the
// commands that add, delete, archive, rename and open them.
#include "autopilot/WalkSettingControls.h"
#include "browser/GrayFormView.h"
#include "platform/win/AfxControls.h"

class CKiosaData;
class CKiosaList;

class CKiosaSelectView : public CGrayFormView {
    DECLARE_DYNCREATE(CKiosaSelectView)
public:
    static constexpr int kTitleOffset = 28; // the host's line: the title follows its columns
    static constexpr int kInfoLineBytes = 32000;
    static constexpr int kFirstArchive = 1;
    static constexpr int kLastArchive = 999;

    CKiosaSelectView();

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    CKiosaData* GetSelectedKiosa() const;
    void SelectKiosa(const char* area, const char* id);
    void FillList();
    // The first free archive ID ("旧%06d", n = 1..999): no entry holds it and none of its files
    // exists. Empty when all are taken.
    CString FindFreeArchiveId() const;
    // Moves the live group forum's files under a new archived entry named name. FALSE when nothing
    // was archived; a move cancelled after files moved keeps them under the archived entry and
    // says the close is incomplete.
    BOOL ArchiveKiosa(CKiosaData& live, const CString& name);

    CButton m_GuestButton;         // 1322
    CButton m_MaintenanceButton;   // 457
    CButton m_RenameButton;        // 1074
    CButton m_SettingsButton;      // 362
    CButton m_AddToSelectorButton; // 706
    CButton m_OpenButton;          // 162
    CButton m_DeleteButton;        // 379
    CButton m_CloseButton;         // 297
    CEdit m_PasswordEdit;          // 414
    CEdit m_InfoEdit;              // 246
    CListBox m_List;               // 237
    CWalkSettingControls m_WalkPanel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void UpdateDetails();
    afx_msg void OnOpen();
    afx_msg void OnPasswordChange();
    afx_msg void OnWalkModeChanged();
    afx_msg void OnIntervalChange();
    afx_msg void OnRestrictionChange();
    afx_msg void OnRestrictionSettings();
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnCloseKiosa();
    afx_msg void OnRename();
    afx_msg void OnEnterPassword();
    afx_msg void OnSettingsRead();
    afx_msg void OnMaintenance();
    afx_msg void OnGuest();
    afx_msg void OnAddToSelector();
    afx_msg void OnUploadReservation();
    afx_msg void OnDownloadReservation();
    afx_msg void OnUpdateReservation(CCmdUI* pCmdUI);
    afx_msg void OnSearchString();
    DECLARE_MESSAGE_MAP()

private:
    void ShowDetails(const CKiosaData* kiosa);
    void SelectById(const char* id);
    static CString ReadInfoLine(const char* id);

    CKiosaList* m_pKiosaList;
};

// The shown name of a group forum: an archived one's whole name, a live one's title from the
// host's line; empty for an unknown ID.
CString GetKiosaName(const char* id);
