#pragma once
// Dialog 371 "MIMEメールオプションの変更": asks whether the host's MIME mail option is to be switched on
// for the IDs offered; OK reserves the switch (146) for each ID still checked.
#include "app/base/QvxDialog.h"
#include "platform/base/Collections.h"
#include "platform/win/AfxControls.h"
#include "platform/win/CDC.h"

class CQuilvexApp;

class CMimeOptionDlg : public CQvxDialog {
public:
    enum { IDD = 371 };
    static constexpr int kIdBoxes = 3;
    static constexpr int kFirstIdBox = 1359;
    static constexpr int kPicture = 1362;

    // ids: at most three user IDs, the caller's.
    CMimeOptionDlg(const CStringArray* ids, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;

    const CStringArray* m_pIds;
    CBitmap m_picture;
};

// Offers the MIME option for the configured IDs not offered before ("MimeIDs="), or with offerAll
// for every configured ID; each ID offered is recorded. Nothing is shown when no ID is left.
void OfferMimeMailOption(CQuilvexApp& app, BOOL offerAll);
