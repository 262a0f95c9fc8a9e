#include "autopilot/LoginScriptCipher.h"

#include "core/Scrambler.h"
#include "core/ShareFile.h"
#include "comm/CheckValue.h"
#include "platform/base/CFile.h"
#include "platform/base/Exceptions.h"
#include "platform/base/FilePermissions.h"
#include "platform/base/SafeSave.h"
#include "platform/os/Clock.h"

#include <string>

namespace {

const char kSignature[] = "\x08\x08+-#+-#+";
constexpr int kSignatureLength = 9;
const char kMarker[] = "QK";
constexpr int kMarkerLength = 2;
constexpr int kHeaderLength = kMarkerLength + 8;
constexpr int kMaxLine = 32000;
// A plain line (a piece of at most kMaxLine bytes) enciphers to two characters a byte of its
// header and text: the enciphered lines are read with room for that, or a long line written by
// EncipherTextFile would come back cut and no longer decipher.
constexpr int kMaxEncipheredLine = 2 * (kHeaderLength + kMaxLine + 1);
constexpr DWORD kVaryingStep = 0x2F3;

const char kCannotOpen[] = "ファイルが開けません。";
const char kCannotDecipher[] = "暗号化されたファイルを解読できません。おそらくキーが違います。";
const char kCannotWrite[] = "ファイルに書き込めません。";
const char kCannotRewrite[] = "長すぎる行かNUL文字があるため、このファイルは変換できません。";

// The CRC with its two bytes swapped: the low byte gives the first two digits.
WORD KeyCheck(const CString& key)
{
    CCrc16 crc;
    crc.Compute(reinterpret_cast<const BYTE*>(key.GetString()), key.GetLength());
    const WORD value = crc.GetValue();
    return WORD((value << 8) | (value >> 8));
}

// Exactly four hexadecimal digits, nothing else.
BOOL ReadHexWord(const CString& text, int start, WORD& value)
{
    if (text.GetLength() < start + 4)
        return FALSE;
    value = 0;
    for (int i = start; i < start + 4; ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return FALSE;
        value = WORD(value * 16 + digit);
    }
    return TRUE;
}

void RemoveFinalLineFeed(CString& line)
{
    if (!line.IsEmpty() && line[line.GetLength() - 1] == '\n')
        line = line.Left(line.GetLength() - 1);
}

} // namespace

CString EncryptTextWithKey(const CString& plain, const CString& key)
{
    static DWORD counter = 0;
    counter += kVaryingStep;
    CString text;
    text.Format("%s%04x%04x", kMarker, unsigned(KeyCheck(key)),
                unsigned((GetTickCount() + counter) & 0xFFFF));
    text += plain;
    return ScrambleString(text);
}

BOOL DecryptTextWithKey(const CString& text, const CString& key, CString& plain)
{
    const CString clear = UnscrambleString(text);
    WORD check = 0;
    WORD varying = 0;
    if (clear.Left(kMarkerLength) != kMarker || !ReadHexWord(clear, kMarkerLength, check) ||
        check != KeyCheck(key) || !ReadHexWord(clear, kMarkerLength + 4, varying))
        return FALSE;
    plain = clear.Mid(kHeaderLength);
    return TRUE;
}

BOOL HasKeyedCipherMark(const CString& text)
{
    return UnscrambleString(text).Left(kMarkerLength) == kMarker;
}

BOOL DecipherTextFile(CStringArray& lines, const char* path, const CString& key, CString& error)
{
    lines.RemoveAll();
    error.Empty();
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
        error = CString(kCannotOpen) + path;
        return FALSE;
    }
    CString line;
    if (file.ReadLine(line, kMaxLine) && line.Left(kSignatureLength) == kSignature) {
        while (file.ReadLine(line, kMaxEncipheredLine)) {
            RemoveFinalLineFeed(line);
            CString plain;
            if (!DecryptTextWithKey(line, key, plain)) {
                lines.RemoveAll();
                error = CString(kCannotDecipher) + path;
                return FALSE;
            }
            lines.Add(plain + "\n");
        }
        return TRUE;
    }
    file.SeekToBegin();
    while (file.ReadLine(line, kMaxLine))
        lines.Add(line);
    return TRUE;
}

BOOL IsRewritableTextFile(const char* path, CString& error)
{
    error.Empty();
    CShareFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
        error = CString(kCannotOpen) + path;
        return FALSE;
    }
    std::string bytes;
    try {
        bytes.resize(file.GetLength());
        bytes.resize(file.Read(bytes.data(), UINT(bytes.size())));
    } catch (CFileException&) {
        error = CString(kCannotOpen) + path;
        return FALSE;
    }
    BOOL fits = bytes.find('\0') == std::string::npos;
    const BOOL enciphered = bytes.compare(0, kSignatureLength, kSignature) == 0;
    for (size_t start = 0; fits && start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        const BOOL first = start == 0;
        if (end == std::string::npos)
            end = bytes.size();
        size_t length = end - start;
        if (length > 0 && end < bytes.size() && bytes[end - 1] == '\r')
            --length; // the text reader reads "\r\n" as one line end
        const size_t limit = size_t(first || !enciphered ? kMaxLine : kMaxEncipheredLine);
        fits = length <= limit;
        start = end + 1;
    }
    if (!fits)
        error = CString(kCannotRewrite) + "\n" + path;
    return fits;
}

BOOL EncipherTextFile(const CStringArray& lines, const char* path, const CString* key, CString& error)
{
    const CString tempPath = CString(path) + ".$$$";
    error.Empty();
    // Scripts hold the passwords of other networks: the new file is the owner's alone from the start.
    if (!CreatePrivateFile(tempPath)) {
        error = CString(kCannotOpen) + tempPath;
        return FALSE;
    }
    // The existing file goes only when its successor is complete and on the disk: the rename
    // replaces it in one step, so no failure leaves the script missing.
    CTextFile file;
    CFileException failure;
    const BOOL saved = SafeSaveFile(
        file, path, tempPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText,
        [&] {
            if (key)
                file.WriteString(CString(kSignature) + "\n");
            for (int i = 0; i < lines.GetSize(); ++i) {
                if (!key) {
                    file.WriteString(lines[i]);
                    continue;
                }
                CString line = lines[i];
                RemoveFinalLineFeed(line);
                file.WriteString(EncryptTextWithKey(line, *key) + "\n");
            }
        },
        nullptr, &failure);
    if (!saved)
        error = CString(kCannotWrite) + failure.m_strFileName;
    return saved;
}
