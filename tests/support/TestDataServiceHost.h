#pragma once
// The data services' host for tests of core/: a data folder, quoting settings, and a status pane
// that records what the services showed while they read or wrote a file.
#include "core/DataServiceHost.h"

#include <string>
#include <vector>

class CTestDataServiceHost : public IDataServiceHost {
public:
    CTestDataServiceHost() : m_scope(this) {}

    CString GetDataFolder() const override { return m_strDataFolder; }
    void ShowDataFileProgress(BOOL store, const char* description) override
    {
        m_strStatusText = m_pane;
        m_pane = CString(store ? "書き込み中(" : "読み込み中(") + description + ")...";
        m_paneHistory.push_back(m_pane.str());
    }
    void ShowStatusText() override
    {
        m_pane = m_strStatusText;
        m_paneHistory.push_back(m_pane.str());
    }
    void GetQuoteSettings(int& mesEditTab, BOOL& wrapLines) const override
    {
        mesEditTab = m_nMesEditTab;
        wrapLines = m_bWrapIncludeLines;
    }

    CString m_strDataFolder;
    int m_nMesEditTab = 0;
    BOOL m_bWrapIncludeLines = FALSE;
    CString m_pane = "レディ";
    CString m_strStatusText;
    std::vector<std::string> m_paneHistory;

private:
    CPlugPointScope<IDataServiceHost> m_scope;
};
