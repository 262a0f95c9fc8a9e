#pragma once
// The login scripts' file cipher: a script file is plain text, or a signature line followed by one
// enciphered line per script line. The key only yields the check value that tells a right key from
// a wrong one; the lines themselves go through the program's scrambler.
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

// Marker, key check and varying word, scrambled with the line.
CString EncryptTextWithKey(const CString& plain, const CString& key);
// FALSE for text of another form, another key or a damaged line.
BOOL DecryptTextWithKey(const CString& text, const CString& key, CString& plain);
// TRUE when the stored text is in the keyed form (its unscrambled text begins with the marker);
// older stored forms of passwords are not.
BOOL HasKeyedCipherMark(const CString& text);

// The lines of a script file, each ending in "\n": a plain file as it stands, an enciphered one
// deciphered with key. On FALSE, error holds the message and the path.
BOOL DecipherTextFile(CStringArray& lines, const char* path, const CString& key, CString& error);
// TRUE when the file comes back whole through DecipherTextFile: no NUL byte and no line past the
// line reader's limit (it would be cut or split). On FALSE, error holds the message and the path.
BOOL IsRewritableTextFile(const char* path, CString& error);
// Writes the lines (each ending in "\n") enciphered with key, or plain when key is null. The lines
// go to path + ".$$$" first, which takes the file's place in one step only once it is complete and
// closed: a failure at any point leaves the existing file as it was and no temporary file behind.
BOOL EncipherTextFile(const CStringArray& lines, const char* path, const CString* key, CString& error);
