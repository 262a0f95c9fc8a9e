#pragma once
// The common dialogs: open and save file, font and colour. There is no dialog of the layer's own
// behind them: a handler (a desktop backend, or the tests' CCommonDialogResponder) is the user
// who picks; the functions apply the caller's flags to its answer and fill the caller's struct.
#include "platform/win/WinUser.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    LPCSTR lpstrFilter = nullptr; // "desc\0pattern\0...\0\0"
    LPSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;    // 1-based; 0 takes the first
    LPSTR lpstrFile = nullptr; // in: the initial name; out: the full path
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr; // out: the name without the folder
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0; // 0 when the name has no extension
    LPCSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};
using LPOPENFILENAME = OPENFILENAME*;

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_NOVECTORFONTS = 0x00000800;

struct CHOOSEFONT {
    DWORD lStructSize = sizeof(CHOOSEFONT);
    HWND hwndOwner = nullptr;
    HDC hDC = nullptr;
    LOGFONT* lpLogFont = nullptr; // in with CF_INITTOLOGFONTSTRUCT; out always
    INT iPointSize = 0;           // out: tenths of a point
    DWORD Flags = 0;
    COLORREF rgbColors = 0; // with CF_EFFECTS
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
    HINSTANCE hInstance = nullptr;
    LPSTR lpszStyle = nullptr;
    WORD nFontType = 0;
    INT nSizeMin = 0; // points, with CF_LIMITSIZE
    INT nSizeMax = 0;
};
using LPCHOOSEFONT = CHOOSEFONT*;

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_SHOWHELP = 0x00000008;

struct CHOOSECOLOR {
    DWORD lStructSize = sizeof(CHOOSECOLOR);
    HWND hwndOwner = nullptr;
    HWND hInstance = nullptr;
    COLORREF rgbResult = 0;           // in with CC_RGBINIT; out always
    COLORREF* lpCustColors = nullptr; // 16 entries
    DWORD Flags = 0;
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};
using LPCHOOSECOLOR = CHOOSECOLOR*;

// Why the last common dialog returned FALSE; 0 when it was cancelled.
constexpr DWORD CDERR_GENERALCODES = 0x0000;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
DWORD CommDlgExtendedError();

BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
BOOL ChooseFont(LPCHOOSEFONT cf);
BOOL ChooseColor(LPCHOOSECOLOR cc);

// ---- The seam to whoever answers ----
class IPrintJob;

// Print: choose a printer (or, with PD_PRINTSETUP, set it up); PrintPreview: show the pages that
// `render` draws into the job it is given, as often as the viewer needs them.
enum class CommonDialogKind { FileOpen, FileSave, Font, Color, Print, PrintPreview };

struct CommonDialogRequest {
    CommonDialogKind kind = CommonDialogKind::FileOpen;
    HWND owner = nullptr;
    std::string title; // CP932; the caller's, or "" when it gave none
    // Files: what the dialog would show. `path` comes in as the initial name and goes out as
    // the chosen one (a bare name is taken in `initialDir`). A rejected answer (a file that must
    // exist and does not) is asked again with `rejected` saying why.
    std::string initialDir;
    std::vector<std::pair<std::string, std::string>> filters; // (description, patterns)
    int filterIndex = 1;                                      // 1-based, in and out
    std::string defaultExt;
    DWORD flags = 0;
    std::string path;
    std::string rejected;
    // Font: in as the initial font, out as the chosen one; `color` with CF_EFFECTS.
    LOGFONT font{};
    // Colour dialog: the colour in and out, and the 16 custom colours in and out (empty when the
    // caller gave none).
    COLORREF color = 0;
    std::vector<COLORREF> customColors;
    // Print: the pages asked for (1-based, in and out) and the copies; out: the job that takes
    // the pages. PrintPreview: `render` prints every page into the job it is given.
    int fromPage = 1;
    int toPage = 0xFFFF;
    int copies = 1;
    std::shared_ptr<IPrintJob> printJob;
    std::function<void(const std::shared_ptr<IPrintJob>& job)> render;
};
// true when the user chose (the request holds the answer), false when cancelled.
using CommonDialogHandler = std::function<bool(CommonDialogRequest& request)>;
// Returns the previous handler. Without one every common dialog is cancelled.
CommonDialogHandler SetCommonDialogHandler(CommonDialogHandler handler);
// The request put to the handler once, as it stands; false when cancelled or there is none.
bool AskCommonDialogHandler(CommonDialogRequest& request);
