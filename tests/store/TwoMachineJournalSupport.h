#pragma once
// The application as the two-machine journal tests set it up for one data folder: the journal on or
// off, and fresh lists of every kind the journal carries, the done list reset to doneSince.
#include "app/QuilvexApp.h"
#include "autopilot/WalkList.h"
#include "mail/MailDB.h"
#include "store/BBSList.h"
#include "store/ClipList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/KiosaList.h"
#include "store/RoomNameList.h"

#include <memory>
#include <string>

inline void UseJournalFolder(CQuilvexApp& app, const std::string& folder, BOOL journal, const CTime& doneSince)
{
    app.m_strDataFolder = folder.c_str();
    app.WhatsNew = journal;
    app.m_pDoneList = std::make_unique<CDoneList>();
    app.m_pDoneList->Reset(doneSince);
    app.m_pWalkList = std::make_unique<CWalkList>();
    app.m_pDateList = std::make_unique<CDateList>();
    app.m_pMailList = std::make_unique<CMailList>();
    app.m_pUnReadList = std::make_unique<CUnReadList>();
    app.m_pClipList = std::make_unique<CClipList>();
    app.m_pBBSList = std::make_unique<CBBSList>();
    app.m_pKiosaList = std::make_unique<CKiosaList>();
}
