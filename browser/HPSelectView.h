#pragma once
// The home-party selector's form: the registered home parties, live and archived, with the chosen
// one's information text, password, reading ID, handle and title templates, and the commands that
// add, delete, archive and open them.
#include "browser/GrayFormView.h"
#include "platform/win/AfxControls.h"

class CHPData;
class CHPList;

class CHPSelectView : public CGrayFormView {
    DECLARE_DYNCREATE(CHPSelectView)
public:
    static constexpr int kFirstArchive = 0;
    static constexpr int kLastArchive = 9998;

    CHPSelectView();

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    CHPData* GetSelectedHomeParty() const;
    void SelectHomeParty(const char* area, const char* id);
    void FillList();
    // The first free archive ID ("旧%06d", n = 0..9998); empty when all are taken.
    CString FindFreeArchiveId() const;
    // Moves the live home party's log under a new archived entry described so. FALSE when nothing
    // was archived; a move cancelled after files moved keeps them under the archived entry and
    // says the close is incomplete.
    BOOL ArchiveHomeParty(const CHPData& live, const CString& description);

    CButton m_CutTitleCheck;       // 1232
    CButton m_DescriptionButton;   // 1074
    CButton m_HandleButton;        // 362
    CButton m_AddToSelectorButton; // 706
    CButton m_CloseButton;         // 297
    CEdit m_ReplyFormatEdit;       // 491
    CEdit m_InfoEdit;              // 457
    CEdit m_TitleFormatEdit;       // 431
    CEdit m_PasswordEdit;          // 414
    CButton m_ExtendedCheck;       // 422
    CButton m_DeleteButton;        // 379
    CListBox m_List;               // 237

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void UpdateDetails();
    afx_msg void OnOpen();
    afx_msg void OnPasswordChange();
    afx_msg void OnTitleTemplateChange();
    afx_msg void OnResTitleChange();
    afx_msg void OnExtendedClick();
    afx_msg void OnCutTitleClick();
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnCloseHomeParty();
    afx_msg void OnChangeDescription();
    afx_msg void OnEnterPassword();
    afx_msg void OnHandleSettings();
    afx_msg void OnAddToSelector();
    afx_msg void OnSearchString();
    DECLARE_MESSAGE_MAP()

private:
    void ShowDetails(const CHPData* party);
    void SelectById(const char* id);

    CHPList* m_pHPList;
    // Set while the panel is filled: the edits' change notifications then are not the user's.
    BOOL m_bFilling = FALSE;
};

// The description of the home party of the key (archived ones too); empty for an unknown key.
CString GetHomePartyName(const char* key);
