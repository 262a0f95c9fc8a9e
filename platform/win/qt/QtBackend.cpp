#include "platform/win/qt/QtBackend.h"

#include "platform/base/CodePage.h"
#include "platform/win/CRect.h"
#include "platform/win/CToolBar.h"
#include "platform/win/Controls.h"
#include "platform/win/Readiness.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinNls32.h"
#include "platform/win/qt/QtDialogs.h"
#include "platform/win/qt/QtKeys.h"
#include "platform/win/qt/QtMenus.h"
#include "platform/win/qt/QtSurface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QRegion>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <poll.h>

namespace {

bool IsTopLevelWindow(HWND hwnd)
{
    return GetAncestor(hwnd, GA_PARENT) == GetDesktopWindow();
}

POINT ClientOrigin(HWND hwnd)
{
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return origin;
}

// Where the widget of a window begins on the screen: a top-level widget shows its menu bar and the
// client area, a child's the whole window.
POINT WidgetOrigin(HWND hwnd, int menuHeight)
{
    if (IsTopLevelWindow(hwnd)) {
        const POINT client = ClientOrigin(hwnd);
        return POINT{client.x, client.y - menuHeight};
    }
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return POINT{rect.left, rect.top};
}

QSize WidgetSize(HWND hwnd, int menuHeight)
{
    RECT rect;
    if (IsTopLevelWindow(hwnd))
        GetClientRect(hwnd, &rect);
    else
        GetWindowRect(hwnd, &rect);
    return QSize(std::max<LONG>(1, rect.right - rect.left),
                 std::max<LONG>(1, rect.bottom - rect.top + menuHeight));
}

// The client area's place inside the widget.
QPoint ClientOffset(HWND hwnd, int menuHeight)
{
    const POINT client = ClientOrigin(hwnd);
    const POINT widget = WidgetOrigin(hwnd, menuHeight);
    return QPoint(client.x - widget.x, client.y - widget.y);
}

QString TextOf(HWND hwnd)
{
    const int length = GetWindowTextLength(hwnd);
    std::string text(size_t(length) + 1, '\0');
    text.resize(size_t(GetWindowText(hwnd, text.data(), length + 1)));
    return QString::fromStdString(Cp932ToUtf8(text));
}

QColor SysColor(int index)
{
    const COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

} // namespace

// The widget of one window.
class CQtWindowWidget : public QWidget {
public:
    CQtWindowWidget(CQtBackend& backend, HWND hwnd, QWidget* parent)
        : QWidget(parent, parent ? Qt::Widget : Qt::Window), m_backend(backend), m_hwnd(hwnd)
    {
        // A child shows its parent where it paints nothing, as a window without WS_CLIPCHILDREN does.
        setAttribute(Qt::WA_OpaquePaintEvent, parent == nullptr);
        setMouseTracking(true);
        setFocusPolicy(parent ? Qt::NoFocus : Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled, parent == nullptr);
    }

    QImage& Image() { return m_image; }
    int MenuBarHeight() const { return m_menuBar ? m_menuBar->sizeHint().height() : 0; }
    QPoint ClientOffsetHere() const { return ClientOffset(m_hwnd, MenuBarHeight()); }
    // The bar follows the window's menu: made, rebuilt or removed.
    void UpdateMenuBar()
    {
        if (!parentWidget() && GetMenu(m_hwnd)) {
            if (!m_menuBar)
                m_menuBar = new QMenuBar(this);
            RebuildMenuBar(*m_menuBar, m_hwnd);
            m_menuBar->setGeometry(0, 0, width(), MenuBarHeight());
            m_menuBar->show();
        } else if (m_menuBar) {
            delete m_menuBar;
            m_menuBar = nullptr;
        }
    }
    QMenuBar* MenuBar() const { return m_menuBar; }
    // What BeginPaint is about to paint shows the parent again first: the erase of a window
    // whose class has no brush. A child with a caption (an MDI child) is a window of its own over
    // its siblings and shows the window colour there instead.
    void ClearForPaint(const RECT& clip)
    {
        if (!parentWidget())
            return;
        QPainter painter(&m_image);
        const QPoint offset = ClientOffsetHere();
        const QRect area =
            QRect(QPoint(clip.left, clip.top), QPoint(clip.right - 1, clip.bottom - 1)).translated(offset);
        if (IsOpaqueChild()) {
            painter.fillRect(area, SysColor(COLOR_WINDOW));
            return;
        }
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(area, Qt::transparent);
    }
    bool IsOpaqueChild() const
    {
        return parentWidget() && IsWindow(m_hwnd) &&
               (DWORD(GetWindowLong(m_hwnd, GWL_STYLE)) & WS_CAPTION) == WS_CAPTION;
    }
    void Resize(QSize size)
    {
        if (m_image.size() == size)
            return;
        QImage next(size, QImage::Format_ARGB32_Premultiplied);
        if (parentWidget() && !IsOpaqueChild())
            next.fill(Qt::transparent);
        else
            next.fill(SysColor(COLOR_WINDOW));
        if (!m_image.isNull()) {
            QPainter painter(&next);
            painter.drawImage(0, 0, m_image);
        }
        m_image = next;
    }
    // ScrollWindow moves the client area's pixels as they are; the parent shows through a child
    // where it painted nothing, and that moves along as it is.
    void ScrollImage(int dx, int dy, const RECT& scroll, const RECT& clip)
    {
        const QPoint offset = ClientOffsetHere();
        const QRect source = Rect(scroll).translated(offset);
        const QImage moved = m_image.copy(source);
        QPainter painter(&m_image);
        painter.setClipRect(Rect(clip).translated(offset));
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(source.topLeft() + QPoint(dx, dy), moved);
        update();
    }
    // The widget follows the window; a change the user makes through the desktop's frame goes the
    // other way, except while the widget is being placed.
    bool m_bPlacing = false;

    QImage Snapshot()
    {
        QImage shot = m_image.copy();
        QPainter painter(&shot);
        PaintFrameParts(painter);
        PaintCaret(painter);
        return shot;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
        PaintFrameParts(painter);
        PaintCaret(painter);
    }

    // The caret inverts what is under it, in the phase of its blink that shows it.
    void PaintCaret(QPainter& painter)
    {
        const CaretState caret = GetCaretState();
        if (caret.hwnd != m_hwnd || !caret.visible || !caret.blinkOn)
            return;
        const QPoint at = ClientOffsetHere() + QPoint(caret.position.x, caret.position.y);
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(QRect(at, QSize(caret.size.cx, caret.size.cy)), Qt::white);
    }

    // A toolbar with tool tips shows the tip of the button under the pointer.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QWidget::event(event);
        auto* help = static_cast<QHelpEvent*>(event);
        auto* bar = IsWindow(m_hwnd) ? dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(m_hwnd)) : nullptr;
        if (bar && (bar->GetBarStyle() & CBRS_TOOLTIPS)) {
            const QPoint client = help->pos() - ClientOffsetHere();
            const int index = bar->HitTest(CPoint(client.x(), client.y()));
            const CString tip = index >= 0 ? bar->GetButtonTipText(index) : CString();
            if (!tip.IsEmpty()) {
                CRect item;
                bar->GetItemRect(index, &item);
                const QRect area(item.left + ClientOffsetHere().x(), item.top + ClientOffsetHere().y(),
                                 item.Width(), item.Height());
                QToolTip::showText(help->globalPos(), QString::fromStdString(Cp932ToUtf8(std::string(tip))),
                                   this, area);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }

    void keyPressEvent(QKeyEvent* event) override { Key(event, true); }
    void keyReleaseEvent(QKeyEvent* event) override { Key(event, false); }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        // Every byte of the commit is queued before the first is handled, so the window sees
        // the whole commit waiting and takes it as one insertion.
        Characters(event->commitString());
        event->accept();
    }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (query == Qt::ImCursorRectangle) {
            QRect caret;
            if (ConversionRectangle(caret))
                return caret;
        }
        return QWidget::inputMethodQuery(query);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        Mouse(event, event->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        Mouse(event, event->button() == Qt::RightButton ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        Mouse(event, event->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP);
    }
    void mouseMoveEvent(QMouseEvent* event) override { Mouse(event, WM_MOUSEMOVE); }
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint global = event->globalPosition().toPoint();
        MSG msg{};
        msg.hwnd = m_hwnd;
        msg.message = WM_MOUSEWHEEL;
        msg.wParam = MAKEWPARAM(WORD(MouseKeys(event->buttons(), event->modifiers())),
                                WORD(SHORT(event->angleDelta().y())));
        msg.lParam = MAKELPARAM(WORD(SHORT(global.x())), WORD(SHORT(global.y())));
        msg.pt = POINT{global.x(), global.y()};
        Queue(msg);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The window decides: its WM_CLOSE may ask the user, and destroying it removes the widget.
        event->ignore();
        PostMessage(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    void moveEvent(QMoveEvent*) override { FollowDesktopFrame(); }
    void resizeEvent(QResizeEvent*) override { FollowDesktopFrame(); }
    void focusInEvent(QFocusEvent*) override
    {
        if (IsWindow(m_hwnd) && GetActiveWindow() != m_hwnd)
            SetActiveWindow(m_hwnd);
    }

private:
    void Queue(const MSG& msg) { QueueInputMessage(msg); }

    // The conversion window asked for by the window with the focus, in this widget's coordinates.
    bool ConversionRectangle(QRect& rect) const
    {
        const HWND focus = GetFocus();
        POINT at{};
        int height = 0;
        if (!focus || GetAncestor(focus, GA_ROOT) != m_hwnd || !GetIMEConversionPoint(focus, &at, &height))
            return false;
        POINT origin{0, 0};
        ClientToScreen(focus, &at);
        ClientToScreen(m_hwnd, &origin);
        const QPoint here = QPoint(at.x - origin.x, at.y - origin.y) + ClientOffsetHere();
        rect = QRect(here, QSize(1, height > 0 ? height : kDefaultConversionHeight));
        return true;
    }
    static constexpr int kDefaultConversionHeight = 16;

    void Key(QKeyEvent* event, bool down)
    {
        const bool alt = (event->modifiers() & Qt::AltModifier) != 0 || event->key() == Qt::Key_Alt;
        const UINT vk = VirtualKeyOfQtKey(event->key());
        if (vk != VK_SHIFT)
            SyncModifier((event->modifiers() & Qt::ShiftModifier) != 0, VK_SHIFT);
        if (vk != VK_CONTROL)
            SyncModifier((event->modifiers() & Qt::ControlModifier) != 0, VK_CONTROL);
        if (vk) {
            MSG msg{};
            msg.message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
            msg.wParam = vk;
            msg.lParam = down ? (event->isAutoRepeat() ? 0x40000001 : 1) : LPARAM(0xC0000001);
            Queue(msg);
        } else if (down) {
            Characters(event->text());
        }
        event->accept();
    }

    // Shift and Ctrl as the key event says they are: their own presses may have gone to another
    // window (or program), and GetKeyState must still see them with this key.
    void SyncModifier(bool held, UINT vk)
    {
        if (((GetAsyncKeyState(int(vk)) & 0x8000) != 0) == held)
            return;
        MSG msg{};
        msg.message = held ? WM_KEYDOWN : WM_KEYUP;
        msg.wParam = vk;
        msg.lParam = held ? 1 : LPARAM(0xC0000001);
        Queue(msg);
    }

    // Text without a key of its own arrives as the characters' CP932 bytes, a double-byte character
    // as its two bytes in turn.
    void Characters(const QString& text)
    {
        const std::string bytes = Utf8ToCp932(text.toStdString());
        for (char c : bytes) {
            if (BYTE(c) < 0x20)
                continue;
            MSG msg{};
            msg.message = WM_CHAR;
            msg.wParam = WPARAM(BYTE(c));
            msg.lParam = 1;
            Queue(msg);
        }
    }

    void Mouse(QMouseEvent* event, UINT message)
    {
        if (!IsWindow(m_hwnd))
            return;
        if (message == WM_MOUSEMOVE)
            m_backend.NoteMouseWindow(m_hwnd);
        const QPoint client = event->position().toPoint() - ClientOffsetHere();
        const QPoint global = event->globalPosition().toPoint();
        RECT area;
        GetClientRect(m_hwnd, &area);
        const bool inClient =
            client.x() >= 0 && client.y() >= 0 && client.x() < area.right && client.y() < area.bottom;
        if (!inClient) {
            // The frame parts: a press there goes to the window as a non-client press.
            if (message != WM_LBUTTONDOWN && message != WM_LBUTTONDBLCLK)
                return;
            const LPARAM screen = MAKELPARAM(WORD(SHORT(global.x())), WORD(SHORT(global.y())));
            const int hit = int(SendMessage(m_hwnd, WM_NCHITTEST, 0, screen));
            MSG msg{};
            msg.hwnd = m_hwnd;
            msg.message = WM_NCLBUTTONDOWN;
            msg.wParam = WPARAM(hit);
            msg.lParam = screen;
            msg.pt = POINT{global.x(), global.y()};
            Queue(msg);
            event->accept();
            return;
        }
        MSG msg{};
        msg.hwnd = m_hwnd;
        msg.message = message;
        msg.wParam = MouseKeys(event->buttons(), event->modifiers());
        msg.lParam = MAKELPARAM(WORD(SHORT(client.x())), WORD(SHORT(client.y())));
        msg.pt = POINT{global.x(), global.y()};
        Queue(msg);
        event->accept();
    }

    void FollowDesktopFrame()
    {
        if (m_bPlacing || parentWidget() || !IsWindow(m_hwnd) || IsIconic(m_hwnd))
            return;
        RECT window;
        GetWindowRect(m_hwnd, &window);
        const POINT client = ClientOrigin(m_hwnd);
        RECT clientRect;
        GetClientRect(m_hwnd, &clientRect);
        const QRect now = geometry();
        const int menuHeight = MenuBarHeight();
        if (m_menuBar)
            m_menuBar->setGeometry(0, 0, now.width(), menuHeight);
        const int left = now.x() - (client.x - window.left);
        const int top = now.y() + menuHeight - (client.y - window.top);
        const int width = now.width() + (window.right - window.left) - clientRect.right;
        const int height = now.height() - menuHeight + (window.bottom - window.top) - clientRect.bottom;
        if (left == window.left && top == window.top && width == window.right - window.left &&
            height == window.bottom - window.top)
            return;
        SetWindowPos(m_hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // A child's border and its own scroll bars: the window system keeps them outside the client area.
    void PaintFrameParts(QPainter& painter)
    {
        if (!parentWidget() || !IsWindow(m_hwnd))
            return;
        const DWORD style = DWORD(GetWindowLong(m_hwnd, GWL_STYLE));
        const DWORD exStyle = DWORD(GetWindowLong(m_hwnd, GWL_EXSTYLE));
        const QRect all(QPoint(0, 0), size());
        if (exStyle & WS_EX_CLIENTEDGE) {
            painter.setPen(SysColor(COLOR_BTNSHADOW));
            painter.drawLine(all.topLeft(), all.topRight());
            painter.drawLine(all.topLeft(), all.bottomLeft());
            painter.setPen(SysColor(COLOR_BTNHIGHLIGHT));
            painter.drawLine(all.bottomLeft(), all.bottomRight());
            painter.drawLine(all.topRight(), all.bottomRight());
        } else if ((style & WS_CAPTION) == WS_CAPTION) {
            PaintCaptionFrame(painter, style);
        } else if (style & WS_BORDER) {
            painter.setPen(SysColor(COLOR_WINDOWFRAME));
            painter.drawRect(all.adjusted(0, 0, -1, -1));
        }
        for (int bar : {SB_VERT, SB_HORZ}) {
            ScrollBarParts parts;
            if (GetScrollBarParts(m_hwnd, bar, &parts))
                PaintScrollBar(painter, parts, bar == SB_VERT);
        }
    }

    // Whether the child's caption shows active: an MDI child while it is the active one, any other
    // window while it is the active window.
    bool IsCaptionActive() const
    {
        const HWND parent = GetParent(m_hwnd);
        char className[16] = {};
        if (parent && GetClassName(parent, className, sizeof className) &&
            QString::fromLatin1(className).compare(u"MDICLIENT", Qt::CaseInsensitive) == 0)
            return reinterpret_cast<HWND>(SendMessage(parent, WM_MDIGETACTIVE, 0, 0)) == m_hwnd;
        return GetActiveWindow() == m_hwnd;
    }

    // The raised frame of a child with a caption (an MDI child), its caption bar in the active or
    // inactive colours with the title, and the caption's buttons.
    void PaintCaptionFrame(QPainter& painter, DWORD style)
    {
        const DisplayMetrics& display = GetDisplayMetrics();
        const QRect all(QPoint(0, 0), size());
        // The frame parts only: the client area is what the window painted there.
        RECT clientRect;
        GetClientRect(m_hwnd, &clientRect);
        const QRegion frameParts =
            QRegion(all) - QRegion(QRect(ClientOffsetHere(), QSize(clientRect.right, clientRect.bottom)));
        painter.save();
        painter.setClipRegion(frameParts);
        painter.fillRect(all, SysColor(COLOR_BTNFACE));
        painter.restore();
        PaintRaisedEdge(painter, all);
        const int frame = FrameThickness(style);
        const QRect caption(frame, frame, std::max(0, width() - 2 * frame), display.captionHeight - 1);
        const bool active = IsCaptionActive();
        painter.fillRect(caption, SysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));

        // The buttons from the right: close, then maximise (or restore) and minimise.
        const int buttonHeight = caption.height() - 4;
        const int buttonWidth = buttonHeight + 2;
        int right = caption.right() - 1;
        int textRight = caption.right();
        if (style & WS_SYSMENU) {
            PaintCaptionButton(painter,
                               QRect(right - buttonWidth + 1, caption.top() + 2, buttonWidth, buttonHeight),
                               CaptionGlyph::Close);
            right -= buttonWidth + 2;
            if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
                PaintCaptionButton(
                    painter, QRect(right - buttonWidth + 1, caption.top() + 2, buttonWidth, buttonHeight),
                    IsZoomed(m_hwnd) || IsIconic(m_hwnd) ? CaptionGlyph::Restore : CaptionGlyph::Maximize);
                right -= buttonWidth;
                PaintCaptionButton(
                    painter, QRect(right - buttonWidth + 1, caption.top() + 2, buttonWidth, buttonHeight),
                    IsIconic(m_hwnd) ? CaptionGlyph::Restore : CaptionGlyph::Minimize);
                right -= buttonWidth;
            }
            textRight = right - 2;
        }

        LOGFONT logFont{};
        logFont.lfHeight = -12;
        logFont.lfWeight = FW_BOLD;
        painter.setFont(QtFontOf(logFont));
        painter.setPen(SysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        const QRect textArea(caption.left() + 4, caption.top(), std::max(0, textRight - caption.left() - 4),
                             caption.height());
        const QString title =
            painter.fontMetrics().elidedText(TextOf(m_hwnd), Qt::ElideRight, textArea.width());
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    }

    // The frame around the caption and client area, as the window system measures it.
    int FrameThickness(DWORD style) const
    {
        const DisplayMetrics& display = GetDisplayMetrics();
        int frame = display.borderSize + display.edgeSize;
        if (style & WS_THICKFRAME)
            frame += display.frameSize - display.dialogFrameSize;
        return frame;
    }

    void PaintRaisedEdge(QPainter& painter, const QRect& box)
    {
        painter.setPen(SysColor(COLOR_3DLIGHT));
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(SysColor(COLOR_3DDKSHADOW));
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
        const QRect inner = box.adjusted(1, 1, -1, -1);
        painter.setPen(SysColor(COLOR_BTNHIGHLIGHT));
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
        painter.setPen(SysColor(COLOR_BTNSHADOW));
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomRight());
    }

    enum class CaptionGlyph { Minimize, Maximize, Restore, Close };

    void PaintCaptionButton(QPainter& painter, const QRect& box, CaptionGlyph glyph)
    {
        painter.fillRect(box, SysColor(COLOR_BTNFACE));
        PaintRaisedEdge(painter, box);
        painter.setPen(SysColor(COLOR_BTNTEXT));
        const QRect g = box.adjusted(3, 2, -4, -3);
        switch (glyph) {
        case CaptionGlyph::Minimize:
            painter.fillRect(QRect(g.left() + 1, g.bottom() - 1, g.width() - 2, 2), SysColor(COLOR_BTNTEXT));
            break;
        case CaptionGlyph::Maximize:
            painter.drawRect(g);
            painter.drawLine(g.left(), g.top() + 1, g.right(), g.top() + 1);
            break;
        case CaptionGlyph::Restore: {
            const int d = std::max(2, g.width() / 3);
            const QRect back(g.left() + d, g.top(), g.width() - d, g.height() - d);
            const QRect front(g.left(), g.top() + d, g.width() - d, g.height() - d);
            painter.drawRect(back);
            painter.fillRect(front, SysColor(COLOR_BTNFACE));
            painter.drawRect(front);
            painter.drawLine(front.left(), front.top() + 1, front.right(), front.top() + 1);
            break;
        }
        case CaptionGlyph::Close:
            painter.drawLine(g.topLeft(), g.bottomRight());
            painter.drawLine(g.topLeft() + QPoint(1, 0), g.bottomRight() + QPoint(1, 0));
            painter.drawLine(g.bottomLeft(), g.topRight());
            painter.drawLine(g.bottomLeft() + QPoint(1, 0), g.topRight() + QPoint(1, 0));
            break;
        }
    }

    static QRect Rect(const RECT& r)
    {
        return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    }

    void PaintButtonFace(QPainter& painter, const RECT& r)
    {
        const QRect box = Rect(r);
        painter.fillRect(box, SysColor(COLOR_BTNFACE));
        painter.setPen(SysColor(COLOR_BTNHIGHLIGHT));
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(SysColor(COLOR_BTNSHADOW));
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    }

    void PaintArrow(QPainter& painter, const RECT& r, bool vertical, bool forward)
    {
        PaintButtonFace(painter, r);
        const QRect box = Rect(r);
        const QPoint c = box.center();
        const int d = std::max(2, std::min(box.width(), box.height()) / 4);
        QPolygon arrow;
        if (vertical)
            arrow << QPoint(c.x() - d, forward ? c.y() - d / 2 : c.y() + d / 2)
                  << QPoint(c.x() + d, forward ? c.y() - d / 2 : c.y() + d / 2)
                  << QPoint(c.x(), forward ? c.y() + d / 2 : c.y() - d / 2);
        else
            arrow << QPoint(forward ? c.x() - d / 2 : c.x() + d / 2, c.y() - d)
                  << QPoint(forward ? c.x() - d / 2 : c.x() + d / 2, c.y() + d)
                  << QPoint(forward ? c.x() + d / 2 : c.x() - d / 2, c.y());
        painter.setPen(Qt::NoPen);
        painter.setBrush(SysColor(COLOR_BTNTEXT));
        painter.drawPolygon(arrow);
        painter.setBrush(Qt::NoBrush);
    }

    void PaintScrollBar(QPainter& painter, const ScrollBarParts& parts, bool vertical)
    {
        painter.fillRect(Rect(parts.track), SysColor(COLOR_SCROLLBAR));
        PaintArrow(painter, parts.lineUp, vertical, false);
        PaintArrow(painter, parts.lineDown, vertical, true);
        if (!IsRectEmpty(&parts.thumb))
            PaintButtonFace(painter, parts.thumb);
    }

    CQtBackend& m_backend;
    HWND m_hwnd;
    QImage m_image;
    QMenuBar* m_menuBar = nullptr;
};

CQtBackend::CQtBackend()
{
    m_previousMenuHandler = SetPopupMenuHandler([this](const PopupMenuRequest& request) {
        CQtWindowWidget* owner = nullptr;
        if (auto found = m_widgets.find(GetAncestor(request.owner, GA_ROOT)); found != m_widgets.end())
            owner = found->second;
        return RunQtPopupMenu(request, *this, owner ? owner->MenuBar() : nullptr);
    });
    m_previousMessageBoxHandler = SetMessageBoxHandler(
        [this](const MessageBoxRequest& request) { return RunQtMessageBox(request, *this); });
    m_previousCommonDialogHandler = SetCommonDialogHandler(
        [this](CommonDialogRequest& request) { return RunQtCommonDialog(request, *this); });
    m_previousClipboard = SetClipboardBackend(&m_clipboard);
}

CQtBackend::~CQtBackend()
{
    if (m_bOverrideCursorShown)
        QApplication::restoreOverrideCursor();
    SetPopupMenuHandler(m_previousMenuHandler);
    SetMessageBoxHandler(m_previousMessageBoxHandler);
    SetCommonDialogHandler(m_previousCommonDialogHandler);
    SetClipboardBackend(m_previousClipboard);
    for (auto& [hwnd, widget] : m_widgets)
        if (!widget->parentWidget())
            delete widget;
}

void CQtBackend::WindowCreated(HWND hwnd)
{
    QWidget* parent = nullptr;
    if (!IsTopLevelWindow(hwnd)) {
        parent = WidgetOf(GetAncestor(hwnd, GA_PARENT));
        if (!parent)
            return; // a child of a window that has no widget is never seen
    }
    auto* widget = new CQtWindowWidget(*this, hwnd, parent);
    m_widgets[hwnd] = widget;
    if (!parent) {
        widget->setWindowTitle(TextOf(hwnd));
        widget->UpdateMenuBar();
    }
    Place(hwnd);
    UpdateVisibility(hwnd);
}

void CQtBackend::WindowDestroyed(HWND hwnd)
{
    auto found = m_widgets.find(hwnd);
    if (found == m_widgets.end())
        return;
    CQtWindowWidget* widget = found->second;
    m_widgets.erase(found);
    // Children die before their parent, so the widget has none of ours left.
    widget->hide();
    widget->deleteLater();
}

void CQtBackend::WindowChanged(HWND hwnd, UINT changes)
{
    auto found = m_widgets.find(hwnd);
    if (found == m_widgets.end())
        return;
    CQtWindowWidget* widget = found->second;
    if (changes & kWindowParent) {
        // Moved to another parent: a new widget there.
        WindowDestroyed(hwnd);
        WindowCreated(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    if (changes & kWindowMenu)
        widget->UpdateMenuBar();
    if (changes & (kWindowGeometry | kWindowMenu))
        Place(hwnd);
    if (changes & kWindowVisibility)
        UpdateVisibility(hwnd);
    if ((changes & kWindowText) && !widget->parentWidget())
        widget->setWindowTitle(TextOf(hwnd));
    if (changes & kWindowZOrder)
        Restack(GetAncestor(hwnd, GA_PARENT));
    if (changes & (kWindowStyle | kWindowContent))
        widget->update();
    if (changes & (kWindowInputMethod | kWindowFocus))
        UpdateInputMethod(hwnd);
    if ((changes & kWindowActivation) && !widget->parentWidget() && GetActiveWindow() == hwnd &&
        widget->isVisible()) {
        if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
            widget->raise(); // the offscreen platform has no stacking and says so
        widget->activateWindow();
    }
}

void CQtBackend::WindowInvalidated(HWND, const RECT&) {}

HDC CQtBackend::AcquireDC(HWND hwnd, DcKind kind, const RECT& clip)
{
    auto found = m_widgets.find(hwnd);
    if (found == m_widgets.end())
        return nullptr;
    CQtWindowWidget* widget = found->second;
    widget->Resize(WidgetSize(hwnd, widget->MenuBarHeight()));
    const QPoint origin = kind == DcKind::Window ? QPoint(0, 0) : widget->ClientOffsetHere();
    RECT extent{0, 0, clip.right, clip.bottom};
    if (kind != DcKind::Window)
        GetClientRect(hwnd, &extent);
    HDC dc =
        CreateSurfaceDC(std::make_unique<CQtSurface>(widget->Image(), origin), extent.right, extent.bottom);
    if (!dc)
        return nullptr;
    if (kind == DcKind::Paint) {
        SetVisibleRect(dc, clip);
        widget->ClearForPaint(clip);
    }
    m_contexts[dc] = hwnd;
    return dc;
}

void CQtBackend::ReleaseDC(HWND, HDC dc)
{
    auto context = m_contexts.find(dc);
    if (context == m_contexts.end())
        return;
    const HWND hwnd = context->second;
    m_contexts.erase(context);
    DeleteDC(dc);
    if (QWidget* widget = WidgetOf(hwnd))
        widget->update();
}

void CQtBackend::WindowScrolled(HWND hwnd, int dx, int dy, const RECT& scroll, const RECT& clip)
{
    if (auto found = m_widgets.find(hwnd); found != m_widgets.end())
        found->second->ScrollImage(dx, dy, scroll, clip);
}

void CQtBackend::ProcessEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (HasWatchedDescriptors())
        PollDescriptors(0);
}

void CQtBackend::WaitForEvents(DWORD timeoutMs)
{
    // Qt's loop waits for the user's input, the desktop, the time-out and the watched sockets alike.
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
    for (const auto& [fd, events] : WatchedDescriptorEvents()) {
        if (events & (POLLIN | POLLPRI))
            notifiers.push_back(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read));
        if (events & POLLOUT)
            notifiers.push_back(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write));
    }
    for (const auto& notifier : notifiers)
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                         [raw = notifier.get()] { raw->setEnabled(false); }); // once is enough to wake
    QTimer timer;
    timer.setSingleShot(true);
    if (timeoutMs != INFINITE)
        timer.start(int(std::min<DWORD>(timeoutMs, 0x7FFFFFFF)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    notifiers.clear();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (HasWatchedDescriptors())
        PollDescriptors(0);
}

void CQtBackend::Beep(UINT)
{
    QApplication::beep();
}

void CQtBackend::CursorChanged(HCURSOR cursor)
{
    // The hourglass and the help cursor hold over every window, wherever the pointer goes.
    const bool wait = cursor == ::LoadCursor(nullptr, IDC_WAIT);
    const bool help = cursor == ::LoadCursor(nullptr, IDC_HELP);
    if (m_bOverrideCursorShown)
        QApplication::restoreOverrideCursor();
    m_bOverrideCursorShown = wait || help;
    if (m_bOverrideCursorShown)
        QApplication::setOverrideCursor(wait ? Qt::WaitCursor : Qt::WhatsThisCursor);
    if (m_bOverrideCursorShown || !IsWindow(m_hMouseWindow))
        return;
    if (QWidget* widget = WidgetOf(m_hMouseWindow))
        widget->setCursor(CursorOf(cursor));
}

QCursor CQtBackend::CursorOf(HCURSOR cursor)
{
    if (cursor == ::LoadCursor(nullptr, IDC_IBEAM))
        return QCursor(Qt::IBeamCursor);
    if (auto found = m_cursors.find(cursor); found != m_cursors.end())
        return found->second;
    ICONINFO info;
    if (!cursor || cursor == ::LoadCursor(nullptr, IDC_ARROW) || !GetIconInfo(cursor, &info))
        return QCursor(Qt::ArrowCursor);
    BITMAP bitmap{};
    GetObject(info.hbmColor, sizeof bitmap, &bitmap);
    QImage image(bitmap.bmWidth, bitmap.bmHeight, QImage::Format_ARGB32);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmColor);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const COLORREF color = GetPixel(dc, x, y);
            image.setPixel(x, y, qRgb(GetRValue(color), GetGValue(color), GetBValue(color)));
        }
    // The mask's set bits are where the screen shows through.
    SelectObject(dc, info.hbmMask);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (GetPixel(dc, x, y) != RGB(0, 0, 0))
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    const QCursor made(QPixmap::fromImage(image), int(info.xHotspot), int(info.yHotspot));
    m_cursors.emplace(cursor, made);
    return made;
}

QWidget* CQtBackend::WidgetOf(HWND hwnd) const
{
    auto found = m_widgets.find(hwnd);
    return found == m_widgets.end() ? nullptr : found->second;
}

QImage CQtBackend::Grab(HWND hwnd) const
{
    auto found = m_widgets.find(hwnd);
    if (found == m_widgets.end())
        return QImage();
    // The children's widgets paint over the parent's image where they are.
    QImage shot = found->second->Snapshot();
    QPainter painter(&shot);
    std::vector<HWND> children;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    // Bottom of the Z order first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto childWidget = m_widgets.find(*it);
        if (childWidget == m_widgets.end() || !IsWindowVisible(*it))
            continue;
        painter.drawImage(childWidget->second->pos(), Grab(*it));
    }
    return shot;
}

void CQtBackend::Place(HWND hwnd)
{
    CQtWindowWidget* widget = m_widgets.at(hwnd);
    const QSize size = WidgetSize(hwnd, widget->MenuBarHeight());
    POINT origin = WidgetOrigin(hwnd, widget->MenuBarHeight());
    if (widget->parentWidget()) {
        const HWND parent = GetAncestor(hwnd, GA_PARENT);
        const POINT parentOrigin = WidgetOrigin(parent, m_widgets.at(parent)->MenuBarHeight());
        origin.x -= parentOrigin.x;
        origin.y -= parentOrigin.y;
    }
    widget->m_bPlacing = true;
    widget->setGeometry(QRect(QPoint(origin.x, origin.y), size));
    if (QMenuBar* bar = widget->MenuBar())
        bar->setGeometry(0, 0, size.width(), widget->MenuBarHeight());
    widget->m_bPlacing = false;
    widget->Resize(size);
    // The children sit in the client area, which may have moved inside the widget.
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (m_widgets.count(child))
            Place(child);
}

void CQtBackend::UpdateVisibility(HWND hwnd)
{
    CQtWindowWidget* widget = m_widgets.at(hwnd);
    const bool visible = (GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
    widget->m_bPlacing = true;
    widget->setVisible(visible);
    widget->m_bPlacing = false;
}

// The top-level widget takes the keyboard for all its windows, so it composes only while the
// window with the focus (or, without one inside, the top-level window) lets the input method in.
void CQtBackend::UpdateInputMethod(HWND hwnd)
{
    QWidget* widget = WidgetOf(hwnd);
    if (widget && widget->parentWidget())
        widget->setAttribute(Qt::WA_InputMethodEnabled, WINNLSGetEnableStatus(hwnd) != FALSE);
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    QWidget* rootWidget = WidgetOf(root);
    if (!rootWidget)
        return;
    const HWND focus = GetFocus();
    const HWND source = focus && GetAncestor(focus, GA_ROOT) == root ? focus : root;
    rootWidget->setAttribute(Qt::WA_InputMethodEnabled, WINNLSGetEnableStatus(source) != FALSE);
    QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle);
}

void CQtBackend::Restack(HWND parent)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    const bool stacking = QGuiApplication::platformName() != QStringLiteral("offscreen");
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (QWidget* widget = WidgetOf(*it); widget && (widget->parentWidget() || stacking))
            widget->raise();
}
