/*
 * Reads an upload history file back into data name, keywords, type, description and file path.
 * ReadLibUploadFile goes through the lines once, in order: labelled registration lines, then the
 * description up to the line that ends the registration, then the file name. If the lines run out
 * early, the later values keep their presets.
 */
#include "editor/LibUploadFile.h"

#include "core/ShareFile.h"
#include "core/TextUtils.h"

#include <cstring>

namespace {

constexpr int kMaxLine = 32000;
// Each label whose value is cut off by Rest is 10 bytes long in Shift-JIS, such as five full-width
// characters of two bytes, so one offset serves them all. A label of another length would need its
// own.
constexpr int kLabelBytes = 10;

const char kDataName[] = "データ名：";
const char kKeyword1[] = "キー (1)：";
const char* const kMoreKeywords[] = {"　　 (2)：", "　　 (3)：", "　　 (4)：", "　　 (5)："};
const char kType[] = "　　属性：";
const char kTypeHalfWidth[] = "    属性：";
const char kDescription[] = "補足説明：";
const char kEndOfRegistration[] = "項目 (1:OK";
const char kFileName[] = "ファイル名";
const char kFileNameColon[] = "：";

BOOL Begins(const CString& line, const char* label)
{
    return std::strncmp(line, label, std::strlen(label)) == 0;
}

CString Rest(const CString& line)
{
    return line.Mid(kLabelBytes);
}

int TypeOf(const CString& value)
{
    if (Begins(value, "バイナリ"))
        return kLibUploadBinary;
    if (Begins(value, "NAPLPS"))
        return kLibUploadNaplps;
    if (Begins(value, "JPEG"))
        return kLibUploadJpeg;
    // Any other value counts as text, whereas a file with no type line stays binary from the
    // preset in ReadLibUploadFile.
    return kLibUploadText;
}

// The next line without its line end; FALSE at the end of the file.
BOOL NextLine(CTextFile& file, CString& line)
{
    if (!file.ReadLine(line, kMaxLine))
        return FALSE;
    line = StripLineEnds(line);
    return TRUE;
}

// One labelled line of the registration part; FALSE when the line ends that part.
BOOL TakeRegistrationLine(const CString& line, CString& dataName, CString (&keywords)[5], int& type)
{
    if (Begins(line, kDescription) || Begins(line, kEndOfRegistration))
        return FALSE;
    if (Begins(line, kDataName))
        dataName = Rest(line);
    else if (Begins(line, kKeyword1))
        keywords[0] = Rest(line);
    else if (Begins(line, kType) || Begins(line, kTypeHalfWidth))
        type = TypeOf(Rest(line));
    for (int i = 0; i < 4; ++i)
        if (Begins(line, kMoreKeywords[i]))
            keywords[i + 1] = Rest(line);
    return TRUE;
}

} // namespace

BOOL ReadLibUploadFile(const char* path, CString& dataName, CString (&keywords)[5], int& type,
                       CString& description, CString& filePath)
{
    dataName.Empty();
    for (CString& keyword : keywords)
        keyword.Empty();
    type = kLibUploadBinary;
    description.Empty();
    filePath.Empty();
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return FALSE;
    CString line;
    BOOL more = NextLine(file, line);
    while (more && TakeRegistrationLine(line, dataName, keywords, type))
        more = NextLine(file, line);
    if (more && Begins(line, kDescription)) {
        // Text on the label line itself is not taken; each following line gets a CRLF. Without an
        // end line this runs to the end of the file and filePath stays empty.
        while ((more = NextLine(file, line)) && !Begins(line, kEndOfRegistration))
            description += line + "\r\n";
    }
    while (more && !Begins(line, kFileName))
        more = NextLine(file, line);
    // The path stands on the line after the label, behind a full-width colon: the line "：C:\A.LZH"
    // gives C:\A.LZH.
    if (more && NextLine(file, line) && Begins(line, kFileNameColon))
        filePath = line.Mid(int(std::strlen(kFileNameColon)));
    return TRUE;
}
