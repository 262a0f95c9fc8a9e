#pragma once
// Writes the C++ source of a resource module: each resource as a byte array, aligned as Win32
// aligns resource data so that code may read its WORDs and DWORDs in place, the table of
// ResourceEntry and a static initialiser that registers the table (platform/base/Resources.h).
#include "platform/rc/RcResource.h"
#include <ostream>
#include <string>
#include <vector>

void WriteResourceModule(std::ostream& out, const std::vector<RcResource>& resources,
                         const std::string& scriptName);
