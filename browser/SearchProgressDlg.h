#pragma once
// The modeless box that the string search shows while it runs: how many articles were searched and
// how many hold the string (or, when excluding, remain), and a Cancel that stops the search before
// the next article or area.
#include "app/base/QvxDialog.h"
#include "store/StoreSeams.h"

class CSearchProgressDlg : public CQvxDialog, public ISearchProgress {
public:
    enum { IDD = 253 };
    // The counters are shown again every this many searched articles.
    static constexpr long kRefreshEvery = 50;

    explicit CSearchProgressDlg(CWnd* pParent = nullptr);
    BOOL Create();

    BOOL OnInitDialog() override;
    // Only asks the search to stop; the box stays until the search is over.
    void OnCancel() override;
    void OnOK() override {}

    BOOL IsCancelled() override { return m_bCancelRequested; }
    void CountFound() override;
    void CountSearched() override;
    void UpdateCounts() override;

    BOOL m_bCancelRequested = FALSE;
    long m_lFound = 0;
    long m_lSearched = 0;
    // Counting the articles that remain after an exclusion rather than the ones found.
    BOOL m_bRemainingMode = FALSE;
};
