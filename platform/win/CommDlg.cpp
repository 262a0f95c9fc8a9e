// The common dialogs over the handler that answers them.
#include "platform/win/CommDlg.h"

#include "platform/base/CFile.h"
#include "platform/base/Mbcs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxAttempts = 8; // a user who keeps giving what the dialog refuses gives up
constexpr int kScreenDpi = 96;
constexpr size_t kCustomColorCount = 16;

// The handler lives in a function-local static, so it is built on first use and can be installed
// even from another file's static initialiser. Until one is set it is an empty function, which
// callers test before calling.
CommonDialogHandler& Handler()
{
    static CommonDialogHandler handler;
    return handler;
}

// One value for the whole process, not one per thread. The file, font and colour dialogs clear it
// on entry, so after a cancel it reads 0 rather than an earlier call's error.
DWORD g_extendedError = 0;

// Reads at most room bytes, so a caller's buffer that holds no terminator is not overrun; null
// gives an empty string.
std::string Bounded(LPCSTR text, size_t room)
{
    return text ? std::string(text, strnlen(text, room)) : std::string();
}

// The offset of the name after the last folder separator (DBCS-aware).
size_t NameOffset(const std::string& path)
{
    size_t offset = 0;
    // Steps by whole characters because the second byte of a double-byte character can equal a
    // backslash. "C:\a\b.txt" gives 5, a bare name gives 0, and a path ending in a separator gives
    // its own size.
    for (const char* p = path.c_str(); *p; p = _tcsinc(p))
        if (*p == '\\' || *p == '/' || *p == ':')
            offset = size_t(p - path.c_str()) + 1;
    return offset;
}

// The offset of the extension after the name's last dot; npos when it has none.
size_t ExtensionOffset(const std::string& path)
{
    const size_t name = NameOffset(path);
    // Searching from the name keeps a dot in a folder from counting: "C:\v1.2\report" has no
    // extension. A name ending in a dot gives the path's size, which is distinct from npos.
    const char* dot = MbcsFindLastChar(path.c_str() + name, '.');
    return dot ? size_t(dot - path.c_str()) + 1 : std::string::npos;
}

std::string Joined(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    const char last = folder.back();
    // The offset equals the size only when the last byte is a real separator and not the trail
    // byte of a double-byte character. A trailing colon passes that test too, hence the check of
    // the byte itself.
    if (NameOffset(folder) == folder.size() && (last == '\\' || last == '/'))
        return folder + name;
    // Follows the folder's own style: "C:\data" is joined with a backslash, "/home/x" with a
    // slash.
    return folder + (MbcsFindChar(folder.c_str(), '\\') ? "\\" : "/") + name;
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Not the negation of IsFolder: for a path that doesn't exist both return false.
bool IsFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Asks until an answer passes `check` (which says why it does not), the user cancels, or
// gives up; FALSE with no extended error for the last two.
template <typename Check> bool Ask(CommonDialogRequest& request, Check check)
{
    if (!Handler())
        return false;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        if (!Handler()(request))
            return false;
        // The reason stays in the request, so the handler sees it on the next round, along with
        // whatever it left in the other fields.
        request.rejected = check(request);
        if (request.rejected.empty())
            return true;
    }
    return false;
}

// Open and save share this path and differ only in the kind passed to the handler; the existence
// checks depend on the caller's flags alone.
BOOL RunFileDialog(LPOPENFILENAME ofn, CommonDialogKind kind)
{
    g_extendedError = 0;
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
        g_extendedError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        g_extendedError = CDERR_INITIALIZATION;
        return FALSE;
    }
    CommonDialogRequest request;
    request.kind = kind;
    request.owner = ofn->hwndOwner;
    request.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    request.initialDir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    // The list is pairs of strings closed by an empty one. The last step skips a terminator only
    // if the pattern is non-empty, so a description without a pattern leaves p on the closing NUL
    // and the loop ends there.
    for (LPCSTR p = ofn->lpstrFilter; p && *p;) {
        std::string description = p;
        p += description.size() + 1;
        std::string patterns = p;
        p += patterns.size() + (*p ? 1 : 0);
        request.filters.emplace_back(std::move(description), std::move(patterns));
    }
    request.filterIndex = ofn->nFilterIndex ? int(ofn->nFilterIndex) : 1;
    request.defaultExt = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    request.flags = ofn->Flags;
    request.path = Bounded(ofn->lpstrFile, ofn->nMaxFile);

    // The check builds the final path here, anew for each answer, so after Ask succeeds it holds
    // the accepted one. request.path keeps what the handler typed, without the folder or extension
    // added.
    std::string chosen;
    auto check = [&](const CommonDialogRequest& answer) -> std::string {
        if (answer.path.empty() || NameOffset(answer.path) == answer.path.size())
            return "no file name";
        chosen = NameOffset(answer.path) == 0 ? Joined(answer.initialDir, answer.path) : answer.path;
        // With "txt" as default, "report" becomes "report.txt", while "report." stays as it is
        // because its dot already counts as an extension.
        if (ExtensionOffset(chosen) == std::string::npos && !answer.defaultExt.empty())
            chosen += "." + answer.defaultExt;
        const std::string folder = chosen.substr(0, NameOffset(chosen));
        if ((ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folder.empty() && !IsFolder(folder))
            return "the folder does not exist";
        if ((ofn->Flags & OFN_FILEMUSTEXIST) && !IsFile(chosen))
            return "the file does not exist";
        // Applies whatever the flags are, so saving onto an existing folder is refused too.
        if (IsFolder(chosen))
            return "a folder, not a file";
        return std::string();
    };
    if (!Ask(request, check))
        return FALSE;

    // The terminator needs a byte as well: a path of 12 bytes needs nMaxFile of 13. The second
    // limit is there because the offsets returned below are WORDs.
    if (chosen.size() + 1 > ofn->nMaxFile || chosen.size() > 0xFFFF) {
        // As Win32 has it: the size needed in the buffer's first two bytes.
        g_extendedError = FNERR_BUFFERTOOSMALL;
        if (ofn->nMaxFile >= 2) {
            const WORD needed = WORD(std::min<size_t>(chosen.size() + 1, 0xFFFF));
            std::memcpy(ofn->lpstrFile, &needed, sizeof needed);
        }
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, chosen.c_str(), chosen.size() + 1);
    const size_t nameOffset = NameOffset(chosen);
    const size_t extension = ExtensionOffset(chosen);
    ofn->nFileOffset = WORD(nameOffset);
    // "C:\a\b.txt" gives 7, "C:\a\b" gives 6, the terminator's position, and "C:\a\b." gives 0.
    ofn->nFileExtension = WORD(extension == std::string::npos ? chosen.size()
                               : extension == chosen.size()   ? 0
                                                              : extension);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        const std::string name = chosen.substr(nameOffset);
        const size_t count = std::min<size_t>(name.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, name.data(), count);
        ofn->lpstrFileTitle[count] = '\0';
    }
    // An index that names no filter is dropped and the caller's value stands.
    if (request.filterIndex >= 1 && size_t(request.filterIndex) <= request.filters.size())
        ofn->nFilterIndex = DWORD(request.filterIndex);
    // Without OFN_NOCHANGEDIR the process's current directory moves to the chosen folder, which
    // changes how later relative paths resolve.
    if (!(ofn->Flags & OFN_NOCHANGEDIR) && nameOffset > 0)
        SetCurrentDirectory(chosen.substr(0, nameOffset).c_str());
    return TRUE;
}

int PointSizeTenths(const LOGFONT& font)
{
    // A negative height is the character height, a positive one the cell's; both read as points.
    return int((long long)std::labs(font.lfHeight) * 720 / kScreenDpi);
}

} // namespace

DWORD CommDlgExtendedError()
{
    return g_extendedError;
}

CommonDialogHandler SetCommonDialogHandler(CommonDialogHandler handler)
{
    CommonDialogHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

BOOL GetOpenFileName(LPOPENFILENAME ofn)
{
    return RunFileDialog(ofn, CommonDialogKind::FileOpen);
}

BOOL GetSaveFileName(LPOPENFILENAME ofn)
{
    return RunFileDialog(ofn, CommonDialogKind::FileSave);
}

BOOL ChooseFont(LPCHOOSEFONT cf)
{
    g_extendedError = 0;
    if (!cf || cf->lStructSize != sizeof(CHOOSEFONT)) {
        g_extendedError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!cf->lpLogFont) {
        g_extendedError = CDERR_INITIALIZATION;
        return FALSE;
    }
    CommonDialogRequest request;
    request.kind = CommonDialogKind::Font;
    request.owner = cf->hwndOwner;
    request.flags = cf->Flags;
    // The caller's LOGFONT is read only under this flag; otherwise it may be uninitialised and the
    // request keeps its default font.
    if (cf->Flags & CF_INITTOLOGFONTSTRUCT)
        request.font = *cf->lpLogFont;
    request.color = cf->rgbColors;
    auto check = [&](const CommonDialogRequest& answer) -> std::string {
        if (!answer.font.lfFaceName[0])
            return "no font";
        // Both divisions truncate: a height of -13 gives 97 tenths, which is compared as 9 points,
        // while iPointSize still reports 97.
        const int points = PointSizeTenths(answer.font) / 10;
        if ((cf->Flags & CF_LIMITSIZE) && (points < cf->nSizeMin || points > cf->nSizeMax))
            return "the size is out of range";
        return std::string();
    };
    // The caller's struct is written only past this point, so a cancelled dialog leaves the font
    // and colour as they were.
    if (!Ask(request, check))
        return FALSE;
    *cf->lpLogFont = request.font;
    cf->lpLogFont->lfFaceName[LF_FACESIZE - 1] = '\0';
    cf->iPointSize = PointSizeTenths(request.font);
    if (cf->Flags & CF_EFFECTS)
        cf->rgbColors = request.color;
    return TRUE;
}

// Unlike Ask, this makes one call with no check or retry, and it leaves the extended error
// untouched.
bool AskCommonDialogHandler(CommonDialogRequest& request)
{
    return Handler() && Handler()(request);
}

BOOL ChooseColor(LPCHOOSECOLOR cc)
{
    g_extendedError = 0;
    if (!cc || cc->lStructSize != sizeof(CHOOSECOLOR)) {
        g_extendedError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    CommonDialogRequest request;
    request.kind = CommonDialogKind::Color;
    request.owner = cc->hwndOwner;
    request.flags = cc->Flags;
    request.color = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0;
    if (cc->lpCustColors)
        request.customColors.assign(cc->lpCustColors, cc->lpCustColors + kCustomColorCount);
    auto check = [&](const CommonDialogRequest& answer) -> std::string {
        // The handler may resize the vector, and the copy back below writes as many entries as it
        // holds, so any count but 16 would not match the caller's array.
        if (cc->lpCustColors && answer.customColors.size() != kCustomColorCount)
            return "there must be 16 custom colours";
        return std::string();
    };
    if (!Ask(request, check))
        return FALSE;
    cc->rgbResult = request.color;
    if (cc->lpCustColors)
        std::copy(request.customColors.begin(), request.customColors.end(), cc->lpCustColors);
    return TRUE;
}
