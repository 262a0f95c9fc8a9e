/*
 * Keeps one process-wide source pointer, null until set and not deleted here.
 */
#include "core/AreaNameSources.h"

namespace {
IAreaNameSource* g_pAreaNameSource = nullptr;
} // namespace

void SetAreaNameSource(IAreaNameSource* source)
{
    g_pAreaNameSource = source;
}

IAreaNameSource* GetAreaNameSource()
{
    return g_pAreaNameSource;
}
