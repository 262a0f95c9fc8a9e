/*
 * Drives and inspects windows through their Qt widgets. CScreenHarness puts its own CQtBackend in
 * force, looks up a window's widget there and sends it clicks, keys, help or input-method events,
 * or grabs it into a CScreenShot. Where no widget is found, the input methods do nothing and the
 * queries return an empty value, so a test must check the outcome. Menu choices run from timers,
 * because an open pop-up keeps its caller waiting in a modal loop.
 */
#include "platform/win/qt/testing/ScreenHarness.h"

#include "platform/win/WindowBackend.h"
#include "platform/win/qt/QtBackend.h"
#include "platform/win/qt/QtKeys.h"
#include "platform/win/qt/testing/QtScreenChecks.h"
#include "platform/win/testing/WindowHarness.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

void PumpSettledOnScreen()
{
    // Qt events can post window messages and the other way round, so the two queues are drained in
    // turn. Five rounds are a fixed bound; nothing tests whether both are empty afterwards.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        PumpPending();
    }
}

bool PaintedSomething(const QImage& image, QRect area)
{
    // The area is not cut to the image here, so it must lie inside it. The loops include bottom()
    // and right(), which are a QRect's last row and column.
    const QRgb background = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

namespace {

// A menu text as a person reads it: without the "&" marks, up to its "(" or tab.
std::string MenuLabel(const QAction* action)
{
    // "File(&F)" first becomes "File(F)" and is then cut at index 4 to "File". A space before the
    // bracket would stay part of the label.
    QString text = action->text();
    text.remove('&');
    const qsizetype end = text.indexOf(QRegularExpression("[(\\t]"));
    return (end >= 0 ? text.left(end) : text).toStdString();
}

QAction* FindMenuAction(const QList<QAction*>& actions, const std::string& label)
{
    // The first match wins when two items share a label.
    for (QAction* action : actions)
        if (!action->isSeparator() && MenuLabel(action) == label)
            return action;
    return nullptr;
}

// The pop-ups open in a modal loop of their own: each step acts on the one shown when Qt has
// shown it, the next step on the submenu it opened. Every open pop-up is closed when a step fails.
void ChooseInOpenPopup(std::vector<std::string> path, size_t level, std::shared_ptr<bool> chosen, int triesLeft)
{
    // The timer fires inside the pop-up's own loop, while the call that opened it has not yet
    // returned. path and chosen are captured by value, so a step that fires late does not depend
    // on the caller's frame.
    QTimer::singleShot(10, [path, level, chosen, triesLeft] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) {
            // With 50 retries 10 ms apart, a pop-up has about half a second to appear; after that
            // chosen stays false.
            if (triesLeft > 0)
                ChooseInOpenPopup(path, level, chosen, triesLeft - 1);
            return;
        }
        QAction* action = FindMenuAction(popup->actions(), path[level]);
        if (!action || !action->isEnabled()) {
            // Closing one pop-up makes the one beneath it active, so this works down to the last
            // and lets the modal loop end.
            while (QWidget* open = QApplication::activePopupWidget())
                open->close();
            return;
        }
        // The keys sent below act on the active item, so it has to be set first.
        popup->setActiveAction(action);
        // At the last level the flag is set before Return is sent, since the command may run
        // before keyClick returns.
        if (level + 1 == path.size()) {
            *chosen = true;
            QTest::keyClick(popup, Qt::Key_Return);
            return;
        }
        // Right opens the item's submenu, and the next level starts with a full count of retries.
        QTest::keyClick(popup, Qt::Key_Right);
        ChooseInOpenPopup(path, level + 1, chosen, 50);
    });
}

QRect ToQRect(const RECT& r)
{
    // Built from a width and height, which keeps the RECT's right edge exclusive: 10 to 20 gives a
    // width of 10 and a right() of 19.
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

Qt::KeyboardModifiers QtModifiers(UINT modifiers)
{
    Qt::KeyboardModifiers held = Qt::NoModifier;
    if (modifiers & kShift)
        held |= Qt::ShiftModifier;
    if (modifiers & kControl)
        held |= Qt::ControlModifier;
    if (modifiers & kAlt)
        held |= Qt::AltModifier;
    return held;
}

} // namespace

// ---- The shot ----

struct CScreenShot::Image {
    QImage image;
};

CScreenShot::CScreenShot() : m_image(std::make_unique<Image>()) {}
CScreenShot::~CScreenShot() = default;
// Each shot has an Image of its own; the QImage inside shares its pixels with the other's until
// one of them is changed.
CScreenShot::CScreenShot(const CScreenShot& other) : m_image(std::make_unique<Image>(*other.m_image)) {}

CScreenShot& CScreenShot::operator=(const CScreenShot& other)
{
    *m_image = *other.m_image;
    return *this;
}

bool CScreenShot::IsNull() const
{
    return m_image->image.isNull();
}

int CScreenShot::Width() const
{
    return m_image->image.width();
}

int CScreenShot::Height() const
{
    return m_image->image.height();
}

COLORREF CScreenShot::Pixel(int x, int y) const
{
    // QRgb keeps red in its high colour byte and COLORREF in its lowest, so the channels are
    // repacked: opaque red FFFF0000 becomes 000000FF.
    const QRgb pixel = m_image->image.pixel(x, y);
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

bool CScreenShot::PaintedSomething(const RECT& area) const
{
    // The leading :: selects the free function; the bare name would find this member instead.
    return ::PaintedSomething(m_image->image, ToQRect(area));
}

int CScreenShot::ColouredPixels(const RECT& area, int minSaturation) const
{
    // Parts of the area outside the image are left out of the count, and an area wholly outside
    // gives 0.
    const QRect inside = ToQRect(area).intersected(m_image->image.rect());
    int count = 0;
    // Greys have a saturation of 0. The comparison is strict: with the default of 80, a pixel at
    // exactly 80 is not counted.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (m_image->image.pixelColor(x, y).saturation() > minSaturation)
                ++count;
    return count;
}

BOOL CScreenShot::Save(const std::string& path) const
{
    return !IsNull() && m_image->image.save(QString::fromStdString(path), "PNG");
}

// ---- The harness ----

CScreenHarness::CScreenHarness() : m_backend(std::make_unique<CQtBackend>())
{
    m_previous = SetWindowBackend(m_backend.get());
}

CScreenHarness::~CScreenHarness()
{
    // This runs before m_backend is destroyed, so the window system does not keep a pointer to a
    // backend that is gone.
    SetWindowBackend(m_previous);
}

void CScreenHarness::PumpSettled()
{
    PumpSettledOnScreen();
}

CScreenShot CScreenHarness::Grab(HWND hwnd) const
{
    CScreenShot shot;
    shot.m_image->image = m_backend->Grab(hwnd);
    return shot;
}

bool CScreenHarness::HasWidget(HWND hwnd) const
{
    return m_backend->WidgetOf(hwnd) != nullptr;
}

void CScreenHarness::ClickWidget(HWND hwnd, POINT clientPoint)
{
    if (QWidget* widget = m_backend->WidgetOf(hwnd))
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(clientPoint.x, clientPoint.y));
}

void CScreenHarness::ClickWidget(HWND hwnd)
{
    RECT client;
    ::GetClientRect(hwnd, &client);
    // A client rectangle starts at 0, 0, so halving its right and bottom gives the middle: 200 by
    // 100 is clicked at 100, 50.
    ClickWidget(hwnd, POINT{client.right / 2, client.bottom / 2});
}

void CScreenHarness::PressKeyOnWidget(HWND hwnd, UINT vk, UINT modifiers)
{
    if (QWidget* widget = m_backend->WidgetOf(hwnd))
        QTest::keyClick(widget, Qt::Key(QtKeyOfVirtualKey(vk)), QtModifiers(modifiers));
}

void CScreenHarness::CommitInputMethodText(HWND topLevel, const char* utf8)
{
    // QTest's typing cannot carry non-ASCII text: an input method's commit can.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8(utf8));
    if (QWidget* widget = m_backend->WidgetOf(topLevel))
        QCoreApplication::sendEvent(widget, &commit);
}

RECT CScreenHarness::InputMethodCursorRectangle(HWND topLevel) const
{
    QWidget* widget = m_backend->WidgetOf(topLevel);
    if (!widget)
        return RECT{};
    const QRect rect = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Uses left plus width because right() is inclusive. An empty QRect at 0, 0 has a right() of
    // -1, but this way gives a RECT of zeros.
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

std::string CScreenHarness::ToolTipAt(HWND hwnd, POINT clientPoint)
{
    QWidget* widget = m_backend->WidgetOf(hwnd);
    if (!widget)
        return std::string();
    const QPoint at(clientPoint.x, clientPoint.y);
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    // sendEvent returns after the widget has handled the event, so the tip's text can be read
    // straight away. The tip is then hidden so that it does not linger into later steps.
    QCoreApplication::sendEvent(widget, &help);
    const std::string text = QToolTip::text().toStdString();
    QToolTip::hideText();
    return text;
}

std::vector<std::string> CScreenHarness::MenuBarTitles(HWND frame) const
{
    std::vector<std::string> titles;
    // These titles keep their "&" marks and bracketed letters, unlike the labels that
    // ChooseMenuItem compares.
    if (QWidget* widget = m_backend->WidgetOf(frame))
        if (auto* bar = widget->findChild<QMenuBar*>())
            for (QAction* action : bar->actions())
                titles.push_back(action->text().toStdString());
    return titles;
}

bool CScreenHarness::ChooseMenuItem(HWND frame, const std::vector<std::string>& path)
{
    QWidget* widget = m_backend->WidgetOf(frame);
    auto* bar = widget ? widget->findChild<QMenuBar*>() : nullptr;
    // An empty path or a frame without a menu bar leaves title null, and the choice fails before
    // anything is opened.
    QAction* title = bar && !path.empty() ? FindMenuAction(bar->actions(), path[0]) : nullptr;
    if (!title || !title->isEnabled())
        return false;
    // A path of a single title counts as chosen once it is triggered; a longer one has to be
    // confirmed by its last step.
    auto chosen = std::make_shared<bool>(path.size() == 1);
    // Queued before trigger, which may not return until the pop-up has closed. Level 1 is the
    // first item below the title.
    if (path.size() > 1)
        ChooseInOpenPopup(path, 1, chosen, 50);
    title->trigger();
    PumpSettledOnScreen();
    return *chosen;
}

int CScreenHarness::MenuBarHeight(HWND frame) const
{
    QWidget* widget = m_backend->WidgetOf(frame);
    auto* bar = widget ? widget->findChild<QMenuBar*>() : nullptr;
    return bar ? bar->height() : 0;
}
