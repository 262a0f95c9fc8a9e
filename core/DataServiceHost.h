#pragma once
// What the data services ask of the application they serve: its data folder, the status-bar text
// while a data file is read or written, and the user's quoting settings. The application is the
// host while it lives; without a host the current folder is the data folder, nothing is shown,
// and quoting uses no tab stops and no wrapping.
#include "core/PlugPoint.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class IDataServiceHost {
public:
    virtual ~IDataServiceHost() = default;
    // The data folder (empty: the current folder).
    virtual CString GetDataFolder() const = 0;
    // The status bar's "reading"/"writing" text for the file described, and the earlier text back.
    virtual void ShowDataFileProgress(BOOL store, const char* description) = 0;
    virtual void ShowStatusText() = 0;
    // MesEditTab and WrapIncludeLines, as reply quoting uses them.
    virtual void GetQuoteSettings(int& mesEditTab, BOOL& wrapLines) const = 0;
};

inline IDataServiceHost* GetDataServiceHost()
{
    return GetPlugPoint<IDataServiceHost>();
}
