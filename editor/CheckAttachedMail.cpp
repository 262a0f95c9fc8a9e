/*
 * Builds a mail in memory as a trial and reports whether that worked. The spec is split into
 * encoding, split size and paths, the matching encoder prepares and encodes the text with them,
 * and the result is dropped.
 */
#include "editor/CheckAttachedMail.h"

#include "core/Conversions.h"
#include "mail/MailEncoders.h"
#include "platform/base/CFile.h"
#include "platform/base/MessageBox.h"

#include <memory>
#include <string>

namespace {

// The text as it is on disk; a missing file is an empty text.
CString ReadText(const char* path)
{
    CFileStatus status;
    if (!CFile::GetStatus(path, status))
        return CString();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return CString();
    std::string bytes(size_t(file.GetLength()), '\0');
    // An empty file is not read at all, and a short read cuts the text to the bytes received.
    const UINT read = bytes.empty() ? 0 : file.Read(bytes.data(), UINT(bytes.size()));
    return CString(bytes.data(), int(read));
}

} // namespace

BOOL CheckAttachedMail(const char* userId, const char* textPath, const char* spec)
{
    CString word;
    int splitSize = 0;
    CStringArray names;
    ParseAttachmentSpec(spec, word, splitSize, names);
    CStringList paths;
    for (int i = 0; i < names.GetSize(); ++i)
        paths.AddTail(names[i]);
    std::unique_ptr<CMailEncoder> encoder;
    // A spec without files goes to the uuencode encoder, whatever its word.
    if (word == "MIME" && !paths.IsEmpty())
        encoder = std::make_unique<CMimeMailEncoder>(userId, splitSize != 0);
    else
        encoder = std::make_unique<CUuencodeMailEncoder>();
    CString error;
    CStringArray scratch;
    // Encode runs only after Prepare succeeds; the message shown is the one from the step that
    // failed.
    if (encoder->Prepare(ReadText(textPath), paths, error) && encoder->Encode(scratch, FALSE, error))
        return TRUE;
    AfxMessageBox(error, MB_OK);
    return FALSE;
}
