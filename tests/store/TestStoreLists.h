/*
 * Gives the store the lists a test chooses: the getters hand out the pointers held in the public
 * fields, null where none was set, and the scope member keeps the object installed for its
 * lifetime. The lists stay the test's own and must outlive their use.
 */
#pragma once
// The store's hold on the application's lists, filled by the test: in force while it lives.
#include "store/StoreSeams.h"

class CTestStoreLists : public IStoreLists {
public:
    CTestStoreLists() = default;
    CTestStoreLists(CUnReadList* unread, CCheckedList* checked, CFoundList* found, CDoneList* done,
                    CAutoDeleteList* autoDelete)
        : pUnReadList(unread), pCheckedList(checked), pFoundList(found), pDoneList(done),
          pAutoDeleteList(autoDelete)
    {
    }
    CUnReadList* GetUnReadList() override { return pUnReadList; }
    CCheckedList* GetCheckedList() override { return pCheckedList; }
    CFoundList* GetFoundList() override { return pFoundList; }
    CDoneList* GetDoneList() override { return pDoneList; }
    CAutoDeleteList* GetAutoDeleteList() override { return pAutoDeleteList; }
    BOOL HasHomePartyFolder() override { return bHomePartyFolder; }

    CUnReadList* pUnReadList = nullptr;
    CCheckedList* pCheckedList = nullptr;
    CFoundList* pFoundList = nullptr;
    CDoneList* pDoneList = nullptr;
    CAutoDeleteList* pAutoDeleteList = nullptr;
    BOOL bHomePartyFolder = TRUE;

private:
    // Declared last, so the fields are set before the object is installed and still exist while it
    // is withdrawn.
    CPlugPointScope<IStoreLists> m_installed{this};
};
