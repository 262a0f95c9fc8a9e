#pragma once
// The class library's toolbar: a row of command buttons and separators with images from one
// bitmap, made from a TOOLBAR resource (button size and ids) and the BITMAP of the same id. A click
// sends the button's command to the owner (the frame), whose update handlers enable and check the
// buttons when the loop goes idle. Pointing at a button shows its command's prompt in the frame's
// message pane (CBRS_FLYBY); its tip is the part of the command's string after "\n".
#include "platform/base/Resources.h"
#include "platform/win/CControlBar.h"

#include <vector>

// Button styles: the style in the low word, the state in the high word.
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002; // a click toggles it
constexpr UINT TBBS_GROUP = 0x0004;
constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
constexpr UINT TBBS_CHECKED = 0x00010000;
constexpr UINT TBBS_PRESSED = 0x00020000;
constexpr UINT TBBS_DISABLED = 0x00040000;
constexpr UINT TBBS_HIDDEN = 0x00080000;
constexpr UINT TBBS_INDETERMINATE = 0x00100000;

class CBitmap;
class CDC;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    // Button and image sizes; the button must be at least 7 pixels wider and higher than the image.
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // The height of the bar's buttons row, borders included.
    void SetHeight(int cyHeight);
    // The sizes, the bitmap and the buttons of a TOOLBAR resource and its BITMAP; FALSE when either
    // is missing or damaged (the bar keeps what it had).
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(WORD(nIDResource))); }
    // The images: a bitmap resource of images of the image size side by side.
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(WORD(nIDResource))); }
    // One button an id, ID_SEPARATOR a separator; the buttons take the images in order. With
    // nullptr the bar gets nIDCount empty separators for SetButtonInfo to fill.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    // The item's place in the bar's client area.
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    // iImage: the image of a button, the width of a separator.
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    // The button (not a separator) under the point of the bar's client area; -1 when none.
    int HitTest(CPoint point) const;
    // The tip of the item's command: its string's text after "\n"; empty for a separator.
    CString GetButtonTipText(int nIndex) const;
    // The images the bitmap holds at the image size.
    int GetImageCount() const { return m_sizeImage.cx > 0 ? m_cxBitmap / m_sizeImage.cx : 0; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Each button through a CCmdUI: Enable clears or sets TBBS_DISABLED, SetCheck TBBS_CHECKED
    // (2: TBBS_INDETERMINATE) and makes it a check box. Controls placed on the bar are updated too.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    struct Item {
        UINT nID = 0;
        UINT nStyle = 0;
        int iImage = 0;
    };
    const Item* ItemAt(int nIndex) const;
    // Each item's rectangle, in a row from the left border.
    std::vector<CRect> LayoutItems() const;
    void InvalidateItem(int nIndex);
    // Each visible button's image from a strip of images at the image size (stripWidth pixels
    // wide), centred in its rectangle, taken from disabled for a disabled button and shifted a pixel
    // while pressed or checked.
    void DrawButtonImages(CDC* pDC, CBitmap* normal, CBitmap* disabled, int stripWidth);
    // The prompt of the command under the pointer goes to the owner's message pane.
    void ShowFlyBy(int nIndex);

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    // Context help asks for the command of the button under the point (0 off every button).
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

    std::vector<Item> m_items;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    int m_cyHeight = 0;        // 0: from the button size
    int m_cxBitmap = 0;        // the width of the images' bitmap
    int m_iButtonCapture = -1; // the button the mouse went down on
    int m_iFlyBy = -1;         // the button whose prompt the message pane shows

    DECLARE_MESSAGE_MAP()
};
