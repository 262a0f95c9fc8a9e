#pragma once
// Forums, home parties and group forums each carry three (user ID, handle) pairs; pair 1 holds the
// reading ID.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

struct CUserHandlePairs {
    CString m_strHandle1;
    CString m_strID1; // the reading ID
    CString m_strHandle2;
    CString m_strID2;
    CString m_strHandle3;
    CString m_strID3;

    // The handle of the first pair, in the order 1, 2, 3, whose ID equals userId exactly; FALSE
    // (handle untouched) when none does.
    BOOL GetHandle(const char* userId, CString& handle) const
    {
        const CString* const pairs[][2] = {
            {&m_strID1, &m_strHandle1}, {&m_strID2, &m_strHandle2}, {&m_strID3, &m_strHandle3}};
        for (const auto& pair : pairs) {
            if (*pair[0] == (userId ? userId : "")) {
                handle = *pair[1];
                return TRUE;
            }
        }
        return FALSE;
    }
};
