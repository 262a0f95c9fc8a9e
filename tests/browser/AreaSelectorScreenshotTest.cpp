// The group-forum selector over live, own and archived group forums with an information line, and
// the BBS selector over a menu tree with the usage guide, walk marks and a theme gone from the host,
// on screen; grabbed to PNGs for the eye. This file is UTF-8; the windows' texts are CP932.
#include "app/QuilvexApp.h"
#include "autopilot/WalkList.h"
#include "browser/BBSSelectView.h"
#include "browser/KiosaSelectView.h"
#include "platform/base/CodePage.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/BBSList.h"
#include "store/KiosaList.h"
#include "store/NullDocument.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

class CScreenDoc : public CNullDocument {
public:
    // Documents here live on the test's stack, while the framework deletes a document once its
    // last view is gone; with m_bAutoDelete cleared, destroying the frame leaves the stack object
    // alone.
    CScreenDoc() { m_bAutoDelete = FALSE; }
};

// Literals in this source are UTF-8 and must pass through here before a window or store gets them.
// The result is a temporary, so a c_str() taken from it holds only until the end of that full
// expression.
std::string Cp(const char* text)
{
    return Utf8ToCp932(text);
}

// The selector's view in a plain frame, its initial update done.
template <class View>
View* OpenSelector(CRuntimeClass* viewClass, CScreenDoc& doc, const char* title, CFrameWnd*& frame)
{
    CCreateContext context;
    // Create hands this context to the frame, which builds the view from the runtime class and
    // attaches it to the document.
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = &doc;
    frame = new CFrameWnd; // deletes itself with its window
    if (!frame->Create(nullptr, Cp(title).c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 500, 400),
                       nullptr, nullptr, 0, &context))
        return nullptr;
    // Creating the frame does not run the views' initial update, so it is asked for here, before
    // the caller reads or changes the view.
    frame->InitialUpdateFrame(&doc, TRUE);
    // The cast is unchecked: View and viewClass have to name the same class at each call.
    return static_cast<View*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
}

// A failed ASSERT here leaves only this helper, so the calling test still goes on to destroy its
// frame.
void Save(CScreenHarness& screen, CFrameWnd* frame, const char* name)
{
    // Painting has to be finished before the grab, or the picture could show a half-drawn window.
    screen.PumpSettled();
    const CScreenShot shot = screen.Grab(frame->m_hWnd);
    const std::string path = ScreenshotPath(name);
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());
    // Only the presence of painting is tested, over the whole shot; no reference picture is
    // compared.
    EXPECT_TRUE(shot.PaintedSomething(shot.Bounds()));
}

TEST(AreaSelectorScreenshotTest, TheGroupForumSelector)
{
    CScreenHarness screen;
    CTestFolder folder;
    // Declared after the folder, so it is destroyed first and its data folder exists for as long
    // as the app does.
    CQuilvexApp app;
    app.m_strDataFolder = folder.Root().c_str();
    app.m_bGrayDialogs = TRUE;
    // The second row below is named with this same ID, which gives the user's own group forum
    // among the three.
    app.TavixID = "ABC01234";
    app.m_pKiosaList = std::make_unique<CKiosaList>();
    app.m_pWalkList = std::make_unique<CWalkList>();
    folder.MakeFolder("KIOSA");
    // Each id is eight bytes in CP932: the third has one two-byte character and six digits, 2 + 6
    // = 8, though it takes nine bytes in UTF-8.
    struct Row {
        const char* id;
        const char* title;
    } rows[] = {{"KIOSA001", "  1 (  3) 95/08/08 12:00    山歩きの会"},
                {"ABC01234", "  2 (  0) 95/08/01 09:30    私の研究会"},
                {"旧000001", "昔の山歩きの会"}};
    for (const Row& row : rows) {
        auto* kiosa = new CKiosaData;
        kiosa->m_strName = Cp(row.id).c_str();
        kiosa->m_strTitle = Cp(row.title).c_str();
        kiosa->m_strPassword = "secret";
        kiosa->m_strID1 = "ABC01234";
        kiosa->m_strHandle1 = Cp("やまだ").c_str();
        ASSERT_TRUE(app.m_pKiosaList->AddSorted(kiosa));
    }
    // The walk mode is set before the view opens, so its first fill can already show it.
    app.m_pWalkList->FindOrAddRoom("KIOSA", "KIOSA001")->m_wWalkMode = 2;
    folder.Write("KIOSA/KIOSA001.DAT", Cp("週末に近くの山を歩く会です。初心者歓迎。\r\n"));

    CScreenDoc doc;
    CFrameWnd* frame = nullptr;
    auto* view = OpenSelector<CKiosaSelectView>(RUNTIME_CLASS(CKiosaSelectView), doc, "キオサ", frame);
    ASSERT_NE(view, nullptr);
    // SetCurSel sends no LBN_SELCHANGE to the parent, so the notification is sent by hand; without
    // it the view would not learn of the new selection.
    view->m_List.SetCurSel(1);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KSEL_LIST, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(view->m_List.m_hWnd));
    Save(screen, frame, "kiosa_selector.png");
    // The frame and its view must go while the document and the app are still in scope, as both
    // are locals of this test.
    frame->DestroyWindow();
    screen.PumpSettled();
    // Drops what is still queued, so that no message of this window reaches the next test.
    DiscardPendingMessages();
}

TEST(AreaSelectorScreenshotTest, TheBBSSelector)
{
    CScreenHarness screen;
    CTestFolder folder;
    CQuilvexApp app;
    app.m_strDataFolder = folder.Root().c_str();
    app.m_bGrayDialogs = TRUE;
    app.m_pBBSList = std::make_unique<CBBSList>();
    app.m_pWalkList = std::make_unique<CWalkList>();
    folder.MakeFolder("BBS");
    CBBSList& list = *app.m_pBBSList;
    // Path levels are joined by tabs and the empty path is the top menu; an entry is its number, a
    // tab and its title. The new menu is returned as a raw pointer, which each caller passes
    // straight to AddReplace.
    auto menu = [](const char* path, std::initializer_list<const char*> entries) {
        auto* dir = new CBBSDir(Utf8ToCp932(path).c_str());
        for (const char* entry : entries)
            dir->AddTail(Utf8ToCp932(entry).c_str());
        return dir;
    };
    list.m_DirList.AddReplace(menu("", {"1\tご利用方法", "2\t趣味", "3\t地域"}));
    list.m_DirList.AddReplace(menu("\t趣味", {"1\t釣り", "2\t写真"}));
    list.m_DirList.AddReplace(menu("\t地域", {"1\t関東", "2\t関西"}));
    // This theme stands in no menu; the log file written next is what keeps it in the list.
    list.AddTail(new CBBSData(Cp("\t終了したテーマ").c_str(), "B0000009"));
    folder.Write("BBS/B0000009.SIX", "x");
    // Must come before the lookups below: it makes list entries of the themes that so far exist
    // only as menu lines, and FindByTitle's result is dereferenced unchecked.
    list.SyncWithFolder();
    app.m_pWalkList->FindOrAddRoom("BBS", list.FindByTitle(Cp("\t趣味\t釣り").c_str())->m_strLogFileName)
        ->m_wWalkMode = 1;
    app.m_pWalkList->FindOrAddRoom("BBS", list.FindByTitle(Cp("\t地域\t関西").c_str())->m_strLogFileName)
        ->m_wWalkMode = 2;

    CScreenDoc doc;
    CFrameWnd* frame = nullptr;
    auto* view = OpenSelector<CBBSSelectView>(RUNTIME_CLASS(CBBSSelectView), doc, "掲示板", frame);
    ASSERT_NE(view, nullptr);
    // One guide, two themes under each of the two submenus and the vanished theme: 1 + 2 + 2 + 1 =
    // 6. The submenus have no line of their own.
    ASSERT_EQ(view->m_List.GetCount(), 6);
    view->m_List.SetCurSel(1);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BSEL_LIST, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(view->m_List.m_hWnd));
    Save(screen, frame, "bbs_selector.png");
    frame->DestroyWindow();
    screen.PumpSettled();
    DiscardPendingMessages();
}

} // namespace
