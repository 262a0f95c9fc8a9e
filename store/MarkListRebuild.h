#pragma once
// The start-up recovery of the unread-area and checked-area lists: when either has never been built,
// every area the store knows is opened once so that its document registers its marks.
#include "platform/base/CString.h"

// Asks first (10143); on Yes opens every area in turn and marks both lists built. Any other answer
// leaves both unbuilt, so the question comes again at the next start.
void RebuildUnreadDatabases();

// Opens one area and registers its marks. An area that does not open, or whose kind has no
// document, is passed over.
void RebuildArea(const CString& area, const CString& subArea);
