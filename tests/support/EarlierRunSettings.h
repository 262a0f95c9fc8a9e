#pragma once
// A data folder as an earlier run of this version left it: its settings, changed by edit, and mark
// lists it had built, so that a start neither converts the settings, nor offers to rebuild the lists,
// nor asks for the mail system again.
#include "app/QuilvexApp.h"
#include "store/RoomNameList.h"

#include <functional>
#include <string>

inline void SaveEarlierRun(CQuilvexApp& writer, const std::string& data,
                           const std::function<void(CQuilvexApp&)>& edit = {})
{
    writer.m_strDataFolder = data.c_str();
    writer.m_strRecordedDataFolder = data.c_str();
    writer.LastRunVersion = "2.19";
    writer.UseNewMail = 0;
    if (edit)
        edit(writer);
    writer.SaveSettings();
    CUnReadList unread;
    unread.m_nBuilt = 1;
    unread.LoadSave(TRUE);
    CCheckedList checked;
    checked.m_nBuilt = 1;
    checked.LoadSave(TRUE);
}
