#pragma once
// The per-user folder for the named pipes, the shared block and the single-instance lock.
#include <string>

// $XDG_RUNTIME_DIR when it is a private folder of this user; otherwise "quilvex-<uid>" in $TMPDIR
// (or /tmp), created with mode 0700. A Linux path, empty when that folder is not a directory of
// this user's alone (someone else made it, or it is a link): the caller reports the failure.
std::string GetRuntimeFolder();

// The path of a named object (a lock, a block) in the runtime folder: prefix + name. Empty when the
// name is not a plain one (letters, digits, "_", "-" and "." not first, at most 100) that cannot
// leave the folder or hide a file, or when there is no runtime folder.
std::string RuntimeObjectPath(const char* prefix, const char* name);
