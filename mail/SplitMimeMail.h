#pragma once
// Cutting a MIME mail file into message/partial parts ("$$EML001.EML", ... beside it) for a host
// that takes mails only up to a size.
#include "platform/base/Types.h"

// The mail domain behind the parts' message id lives in the per-user profile.
inline constexpr const char* kMailDomainSection = "Mail";
inline constexpr const char* kMailDomainEntry = "MailDomain";
inline constexpr const char* kDefaultMailDomain = "tavix.or.jp";

// The number of part files written; 0 when the mail fits in one part (nothing is written); -1 when
// it cannot be read or split (no part file is left behind).
int SplitMimeMail(const char* path, DWORD partSize, const char* userId);
