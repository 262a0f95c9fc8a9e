#pragma once
// Messages written with a program of the user's choice: the message file handed to the external
// editor through the helper program, and the watch that takes a reservation back into the
// reservation list once its file has been saved.
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"

#include <memory>

class CHelperLink;
class CToDoItem;

// One reservation whose message file is out with the external editor.
class CExternalEditFile : public CObject {
public:
    CExternalEditFile(CToDoItem* item, const CTime& handOverTime);
    ~CExternalEditFile() override;
    CExternalEditFile(const CExternalEditFile&) = delete;
    CExternalEditFile& operator=(const CExternalEditFile&) = delete;

    CToDoItem* GetItem() const { return m_pItem.get(); }
    // The reservation leaves the entry; the caller owns it.
    CToDoItem* ReleaseItem() { return m_pItem.release(); }
    CTime m_handOverTime{1980, 1, 1, 0, 0, 0};

private:
    std::unique_ptr<CToDoItem> m_pItem;
};

// The editor's command line and the quoted path after it, built so that the helper's splitter
// gives the path back as exactly its last argument. FALSE when the editor part is blank, the path
// cannot be carried that way, or the line does not fit the helper's block.
BOOL BuildExternalEditorCommandLine(const char* editorCommandLine, const char* path, CString& line);

class CExternalEditFileList : public CObList {
public:
    explicit CExternalEditFileList(INT_PTR nBlockSize = 10);
    ~CExternalEditFileList() override;
    CExternalEditFileList(const CExternalEditFileList&) = delete;
    CExternalEditFileList& operator=(const CExternalEditFileList&) = delete;

    // Writes the text into a new message file when the item has none, starts the editor on it and,
    // with takeBack, watches it (the list then owns the item). FALSE when nothing was started; a
    // file that could not be written completely is removed again (10123).
    BOOL OpenExternal(CHelperLink* helper, const char* editorCommandLine, const char* text, CToDoItem* item,
                      BOOL takeBack);
    // At most once a second: every watched file saved since the hand-over goes back as a new
    // reservation (the confirmation dialog when the user wants it, the list saved at once).
    void Poll();
    // At exit, before the lists are saved: every saved file goes back without the gate and without
    // a dialog; the reservation list is saved by the caller.
    void TakeBackAtExit();
    // Deletes every entry and the reservation it still owns.
    void RemoveAll();

    CExternalEditFile* EntryAt(POSITION pos) const { return static_cast<CExternalEditFile*>(GetAt(pos)); }

private:
    // The entries whose file was saved after the hand-over, taken out of the list in list order.
    template <class TakeBack> void TakeBackSaved(TakeBack takeBack);

    DWORD m_lastPoll;
};
