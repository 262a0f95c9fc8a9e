/*
 * Runs message boxes and the file, font and colour dialogs as Qt dialogs, translating the
 * request's flags and CP932 strings to Qt and the outcome back. Each dialog is opened without
 * blocking, and RunQtModal then keeps the backend's loop going until the finished signal clears a
 * local flag. The common dialogs write to their request only after acceptance, so a cancelled one
 * leaves the caller's values as they were. Printing requests are passed on to their own functions.
 */
#include "platform/win/qt/QtDialogs.h"

#include "platform/base/CodePage.h"
#include "platform/win/qt/QtModal.h"
#include "platform/win/qt/QtSurface.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace {

QString Text(const std::string& cp932)
{
    return QString::fromStdString(Cp932ToUtf8(cp932));
}

std::string Cp932(const QString& text)
{
    return Utf8ToCp932(text.toStdString());
}

// Ties a Qt button to the ID the caller receives for it.
struct Answer {
    QMessageBox::StandardButton button;
    int id;
};

// The order matters: the default-button number in the type indexes this list. An unlisted type
// gets a single OK button.
std::vector<Answer> AnswersOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {
            {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Shows a dialog without blocking and keeps the window system's loop running until it is done.

QString FilterText(const std::pair<std::string, std::string>& filter)
{
    // Qt separates patterns by spaces inside parentheses, so "Text" with "*.txt;*.csv" becomes
    // "Text (*.txt *.csv)".
    QString patterns = Text(filter.second);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return Text(filter.first) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

bool RunFileDialog(CommonDialogRequest& request, IWindowBackend& backend)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog); // in process, so the loop goes on
    const bool save = request.kind == CommonDialogKind::FileSave;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save may name a new file, so the must-exist flag counts only when opening.
    dialog.setFileMode(save || !(request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::AnyFile
                                                                    : QFileDialog::ExistingFile);
    // Qt asks before overwriting by default, so only the missing flag needs an option.
    if (save && !(request.flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.title.empty())
        dialog.setWindowTitle(Text(request.title));
    QStringList filters;
    for (const auto& filter : request.filters)
        filters << FilterText(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1 and is clamped to the list: with three filters, 0 selects the
        // first and 5 the third. The clamp needs a non-empty list, which the test above ensures.
        const int index = std::clamp(request.filterIndex, 1, int(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    if (!request.defaultExt.empty())
        dialog.setDefaultSuffix(Text(request.defaultExt));
    if (!request.initialDir.empty())
        dialog.setDirectory(Text(request.initialDir));
    if (!request.path.empty())
        dialog.selectFile(Text(request.path));
    if (RunQtDialog(dialog, backend) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.path = Cp932(dialog.selectedFiles().front());
    // indexOf gives -1 for a filter not in the list, which turns into 0 here and is raised to 1,
    // so the caller gets a valid 1-based index.
    request.filterIndex = std::max<int>(1, filters.indexOf(dialog.selectedNameFilter()) + 1);
    return true;
}

bool RunFontDialog(CommonDialogRequest& request, IWindowBackend& backend)
{
    QFontDialog dialog(QtFontOf(request.font));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setOption(QFontDialog::MonospacedFonts);
    if (RunQtDialog(dialog, backend) != QDialog::Accepted)
        return false;
    const QFont font = dialog.selectedFont();
    // Starting from the caller's font keeps the fields that the dialog does not set, such as the
    // character set.
    LOGFONT chosen = request.font;
    const std::string face = Cp932(font.family());
    // copy writes no terminator; the zero fill and the limit of LF_FACESIZE - 1 bytes leave one at
    // the end even for a long name.
    std::fill(std::begin(chosen.lfFaceName), std::end(chosen.lfFaceName), '\0');
    face.copy(chosen.lfFaceName, LF_FACESIZE - 1);
    // pixelSize is -1 for a font sized in points, which is then converted at 96 dpi and rounded:
    // 12 points give 16 pixels.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : int(font.pointSizeF() * 96 / 72 + 0.5);
    // A negative lfHeight means the character height; a positive one would mean the cell height,
    // with internal leading included.
    chosen.lfHeight = -pixels;
    chosen.lfWeight = font.bold() ? FW_BOLD : FW_NORMAL;
    chosen.lfItalic = font.italic() ? 1 : 0;
    request.font = chosen;
    return true;
}

bool RunColorDialog(CommonDialogRequest& request, IWindowBackend& backend)
{
    QColorDialog dialog(QColor(GetRValue(request.color), GetGValue(request.color), GetBValue(request.color)));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // The caller's custom colours stand in Qt's custom row while the dialog is open.
    const int custom = std::min(int(request.customColors.size()), QColorDialog::customCount());
    // Qt keeps its custom colours per process, not per dialog, so the caller's are loaded anew for
    // each request.
    for (int i = 0; i < custom; ++i) {
        const COLORREF c = request.customColors[size_t(i)];
        QColorDialog::setCustomColor(i, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
    if (RunQtDialog(dialog, backend) != QDialog::Accepted)
        return false;
    const QColor color = dialog.selectedColor();
    request.color = RGB(color.red(), color.green(), color.blue());
    // Reads back the same slots that were filled, so colours the user edited reach the caller;
    // entries beyond Qt's row stay unchanged.
    for (int i = 0; i < custom; ++i) {
        const QColor chosen = QColorDialog::customColor(i);
        request.customColors[size_t(i)] = RGB(chosen.red(), chosen.green(), chosen.blue());
    }
    return true;
}

} // namespace

// The dialog stays the caller's, who can read the selection from it after this returns. The result
// starts as Rejected and changes only when finished arrives.
int RunQtDialog(QDialog& dialog, IWindowBackend& backend)
{
    bool open = true;
    int result = QDialog::Rejected;
    // Connected before open, so the end of the dialog cannot be missed. The lambda refers to
    // locals of this function, which stays on the stack while the loop runs.
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&](int code) {
        result = code;
        open = false;
    });
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.open();
    // The first callback tells the loop whether to go on, the second is its means to cancel:
    // reject emits finished, which clears the flag.
    RunQtModal(
        backend, [&open] { return open; }, [&dialog] { dialog.reject(); });
    return result;
}

int RunQtMessageBox(const MessageBoxRequest& request, IWindowBackend& backend)
{
    QMessageBox box;
    box.setWindowTitle(Text(std::string(request.caption)));
    box.setText(Text(std::string(request.text)));
    box.setIcon(IconOf(request.type));
    const std::vector<Answer> answers = AnswersOf(request.type);
    for (const Answer& answer : answers)
        box.addButton(answer.button);
    // The default-button bits count from 0 after the shift: MB_YESNO with MB_DEFBUTTON2 gives 1,
    // the No button. A number past the last button falls back to the last one.
    const size_t defaultIndex = std::min<size_t>((request.type & MB_DEFMASK) >> 8, answers.size() - 1);
    box.setDefaultButton(answers[defaultIndex].button);
    // Escape answers Cancel where there is one, else the only button.
    for (const Answer& answer : answers)
        if (answer.id == IDCANCEL || answers.size() == 1)
            box.setEscapeButton(answer.button);
    bool open = true;
    QObject::connect(&box, &QMessageBox::finished, &box, [&open](int) { open = false; });
    box.setWindowModality(Qt::ApplicationModal);
    box.open();
    RunQtModal(
        backend, [&open] { return open; }, [&box] { box.reject(); });
    // With no clicked button, as after reject, this is NoButton; it matches no answer, and the
    // fallbacks below decide.
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const Answer& answer : answers)
        if (answer.button == clicked)
            return answer.id;
    // Closed from the frame: what Escape gives.
    for (const Answer& answer : answers)
        if (answer.id == IDCANCEL)
            return IDCANCEL;
    return answers.size() == 1 ? answers[0].id : IDNO;
}

// True means the user accepted and the request holds the choice; a kind without a case returns
// false, like a cancelled dialog.
bool RunQtCommonDialog(CommonDialogRequest& request, IWindowBackend& backend)
{
    switch (request.kind) {
    case CommonDialogKind::FileOpen:
    case CommonDialogKind::FileSave:
        return RunFileDialog(request, backend);
    case CommonDialogKind::Font:
        return RunFontDialog(request, backend);
    case CommonDialogKind::Color:
        return RunColorDialog(request, backend);
    case CommonDialogKind::Print:
        return RunQtPrintDialog(request, backend);
    case CommonDialogKind::PrintPreview:
        return RunQtPrintPreview(request, backend);
    }
    return false;
}
