/*
 * Builds the window around the message editor and closes it when the message's area disappears.
 * OnCreate makes the tool bar and the status bar, and the document later asks for the attachment
 * button when its reservation is a text mail. The tool bar paints its own images over the buttons,
 * recoloured to the desktop's colours. A notification that an area was deleted leads through the
 * active view to the document, whose reservation decides whether the window closes.
 */
#include "editor/MesEditFrame.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "core/InternalNotification.h"
#include "editor/MesEditDoc.h"
#include "platform/base/Resources.h"
#include "platform/win/CDC.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/CView.h"
#include "platform/win/DibImage.h"
#include "res/resource.h"

#include <iterator>

namespace {

constexpr UINT kWindowNew = 57648;
constexpr SIZE kButtonSize = {68, 22};
constexpr SIZE kImageSize = {60, 15};
// The six buttons take images 0 to 5 in order, so 6 is the next one in the strip.
constexpr int kAttachmentImage = 6;
// The artwork's grey, which stands for the button face of the desktop in force.
constexpr COLORREF kArtworkFace = RGB(192, 192, 192);

constexpr UINT kButtons[] = {IDM_RESERVE, IDM_CANCEL_RESERVATION, IDM_CANCEL_EDIT,
                             IDM_FORMAT,  IDM_AUTO_FORMAT,        IDM_MODIFY_INFO};
// The separator comes first and makes the stretching pane for messages; the others keep to the
// right of it.
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_MESEDIT_LINE, ID_INDICATOR_MESEDIT_COLUMN,
                                ID_INDICATOR_MESEDIT_LINE_COUNT, ID_INDICATOR_MESEDIT_LINE_LIMIT};

DWORD Bgr(COLORREF colour)
{
    // A COLORREF has red in its lowest byte, while the bitmap's pixels have blue there. RGB(255,
    // 128, 0), which is 0x0080FF, becomes 0xFF8000.
    return GetBValue(colour) | GetGValue(colour) << 8 | GetRValue(colour) << 16;
}

// The images with the artwork's face in the desktop's face; greyed, every other pixel in the shadow.
BOOL MakeImageBitmap(const DibImage& image, BOOL greyed, CBitmap& bitmap)
{
    std::vector<DWORD> pixels(size_t(image.width) * size_t(image.height));
    const DWORD face = Bgr(::GetSysColor(COLOR_BTNFACE));
    const DWORD shadow = Bgr(::GetSysColor(COLOR_BTNSHADOW));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const BYTE* p = &image.bits[i * 4];
        // The fourth byte is left out, so it can't spoil the comparison with the face colour.
        const DWORD bgr = DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16;
        const BOOL isFace = bgr == Bgr(kArtworkFace);
        // The face is tested before the greying, so the background looks the same in both images.
        // A black pixel stays black in the normal image and takes the shadow colour in the greyed
        // one.
        pixels[i] = isFace ? face : (greyed ? shadow : bgr);
    }
    return bitmap.CreateBitmap(image.width, image.height, 1, 32, pixels.data());
}

} // namespace

// ---- CMesEditToolBar ----

// clang-format off
BEGIN_MESSAGE_MAP(CMesEditToolBar, CToolBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()
// clang-format on

BOOL CMesEditToolBar::LoadImages(UINT nIDBitmap)
{
    if (!LoadBitmap(nIDBitmap))
        return FALSE;
    // Kept only after a successful load, because OnPaint looks the bitmap up again by this number.
    m_nIDBitmap = nIDBitmap;
    return TRUE;
}

void CMesEditToolBar::OnPaint()
{
    // The base class paints first; the images drawn below would otherwise be covered by its
    // buttons.
    CToolBar::OnPaint();
    const ResourceEntry* entry = FindResourceEntry(RT_BITMAP, MAKEINTRESOURCE(WORD(m_nIDBitmap)));
    DibImage image;
    if (!entry || !ReadDib(entry->data, entry->size, image))
        return;
    // Made afresh for each paint, so a change of the desktop's colours shows at the next one.
    CBitmap normal, disabled;
    if (!MakeImageBitmap(image, FALSE, normal) || !MakeImageBitmap(image, TRUE, disabled))
        return;
    // The base class has already finished the paint cycle, so a second paint DC would have nothing
    // left to draw in.
    CClientDC dc(this);
    DrawButtonImages(&dc, &normal, &disabled, image.width);
}

// ---- CMesEditFrame ----

IMPLEMENT_DYNCREATE(CMesEditFrame, CQuilvexChildWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CMesEditFrame, CQuilvexChildWnd)
    ON_WM_CREATE()
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
    ON_UPDATE_COMMAND_UI(kWindowNew, OnUpdateWindowNew)
END_MESSAGE_MAP()
// clang-format on

int CMesEditFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CQuilvexChildWnd::OnCreate(lpcs) == -1)
        return -1;
    // Returning -1 makes the window's creation fail, so an editor never opens with a bar missing.
    if (!CreateToolBar() || !CreateStatusBar())
        return -1;
    // The status bar is created even when the setting hides it, so it can still be shown later.
    if (!GetQuilvexApp()->MesEditShowStatusBar)
        ShowControlBar(&m_wndStatusBar, FALSE, FALSE);
    return 0;
}

BOOL CMesEditFrame::CreateToolBar()
{
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, kToolBarId))
        return FALSE;
    // A button must be at least 7 wider and 6 higher than its image: 60 + 7 = 67 and 15 + 6 = 21
    // both fit into 68 by 22.
    m_wndToolBar.SetSizes(kButtonSize, kImageSize);
    return m_wndToolBar.SetButtons(kButtons, int(std::size(kButtons))) &&
           m_wndToolBar.LoadImages(IDB_MESEDIT_TOOLBAR);
}

BOOL CMesEditFrame::CreateStatusBar()
{
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP,
                               kStatusBarId))
        return FALSE;
    // The application's font when it has one made, else the system's.
    CFont* font = GetQuilvexApp()->m_pDialogFont;
    m_wndStatusBar.SendMessage(WM_SETFONT, WPARAM(font ? HFONT(*font) : nullptr), TRUE);
    // Comes after the font, because the pane widths are measured with it.
    return m_wndStatusBar.SetIndicators(kIndicators, int(std::size(kIndicators)));
}

void CMesEditFrame::ShowAttachmentButton()
{
    // Takes over an existing place on the bar, so the command that was there is no longer offered
    // by a button.
    m_wndToolBar.SetButtonInfo(kInfoButton, IDM_ATTACHMENTS, TBBS_BUTTON, kAttachmentImage);
}

LRESULT CMesEditFrame::OnInternalNotification(WPARAM wParam, LPARAM lParam)
{
    if (wParam == kNotifyForumDeleted && lParam)
        return OnAreaRemoved(reinterpret_cast<const char*>(lParam));
    return 0;
}

LRESULT CMesEditFrame::OnAreaRemoved(const char* area)
{
    CView* view = GetActiveView();
    // A frame that has not been active may have no active view, so the first pane is tried
    // instead.
    if (!view)
        view = dynamic_cast<CView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    auto* doc = view ? dynamic_cast<CMesEditDoc*>(view->GetDocument()) : nullptr;
    // Closing can destroy both the document and this frame, so nothing after it may touch a
    // member.
    if (doc && doc->GetToDoItem() && doc->GetToDoItem()->m_strArea == area)
        doc->OnCloseDocument(); // no question: the message has nowhere to go
    return 0;
}

void CMesEditFrame::OnUpdateWindowNew(CCmdUI* pCmdUI)
{
    // The document reads and writes its first view only, so text in a second window would not be
    // saved.
    pCmdUI->Enable(FALSE);
}
