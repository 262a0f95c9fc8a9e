// The resources linked into the program, found by type and id, and the string-table reader.
#include "platform/base/Resources.h"

#include "platform/base/CodePage.h"
#include "platform/base/Mbcs.h"
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr unsigned kStringsPerBlock = 16;

struct Module {
    const ResourceEntry* entries;
    size_t count;
};

// Function-local so that generated modules may register from their static initialisers.
std::vector<Module>& Modules()
{
    static std::vector<Module> modules;
    return modules;
}

// Converted texts, keyed by where their UTF-16 sits: a module registered later brings its own
// addresses, so a pointer handed out once keeps its text for good.
std::map<const BYTE*, std::string>& ConvertedTexts()
{
    static std::map<const BYTE*, std::string> texts;
    return texts;
}

std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

WORD ReadWord(const BYTE* p)
{
    return WORD(p[0] | (p[1] << 8));
}

const ResourceEntry* FindEntry(WORD type, UINT id)
{
    const std::vector<Module>& modules = Modules();
    for (auto module = modules.rbegin(); module != modules.rend(); ++module)
        for (size_t i = 0; i < module->count; ++i) {
            const ResourceEntry& entry = module->entries[i];
            if (entry.type == type && !entry.name && entry.id == id)
                return &entry;
        }
    return nullptr;
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Names compare ignoring ASCII case, as Win32 upper-cases them; a double-byte character is
// compared as it is, since its trail byte may look like a lower-case letter.
bool SameName(const char* stored, const char* asked)
{
    for (;;) {
        if (_ismbblead(BYTE(*asked)) && asked[1]) {
            if (stored[0] != asked[0] || stored[1] != asked[1])
                return false;
            stored += 2;
            asked += 2;
            continue;
        }
        if (AsciiUpper(*stored) != AsciiUpper(*asked))
            return false;
        if (!*asked)
            return true;
        ++stored;
        ++asked;
    }
}

const ResourceEntry* FindNamedEntry(WORD type, const char* name)
{
    const std::vector<Module>& modules = Modules();
    for (auto module = modules.rbegin(); module != modules.rend(); ++module)
        for (size_t i = 0; i < module->count; ++i) {
            const ResourceEntry& entry = module->entries[i];
            if (entry.type == type && entry.name && SameName(entry.name, name))
                return &entry;
        }
    return nullptr;
}

// "#123" is Win32's spelling of ordinal 123 as a string.
bool ParseOrdinalName(const char* name, UINT& id)
{
    if (name[0] != '#' || !name[1])
        return false;
    UINT value = 0;
    for (const char* p = name + 1; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + UINT(*p - '0');
        if (value > 0xFFFF)
            return false;
    }
    id = value;
    return true;
}

// The module handle: the address of something of ours, never null.
const char kModuleAnchor = 0;

// The string at index of a block: its UTF-16 units and their count. False for an empty entry
// and for a block that ends before the entry does.
bool FindBlockString(const ResourceEntry& block, unsigned index, const BYTE*& units, WORD& length)
{
    const BYTE* p = block.data;
    const BYTE* end = block.data + block.size;
    for (unsigned i = 0;; ++i) {
        if (end - p < 2)
            return false;
        length = ReadWord(p);
        p += 2;
        if (size_t(end - p) < size_t(length) * 2)
            return false;
        if (i == index) {
            units = p;
            return length != 0;
        }
        p += size_t(length) * 2;
    }
}

} // namespace

void RegisterResources(const ResourceEntry* entries, size_t count)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    Modules().push_back(Module{entries, count});
}

const ResourceEntry* FindResourceEntry(WORD type, UINT id)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    return FindEntry(type, id);
}

const ResourceEntry* FindResourceEntry(WORD type, const char* name)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    if (IS_INTRESOURCE(name))
        return FindEntry(type, UINT(reinterpret_cast<ULONG_PTR>(name)));
    UINT id = 0;
    if (ParseOrdinalName(name, id))
        return FindEntry(type, id);
    return FindNamedEntry(type, name);
}

const char* LoadStringResource(UINT id)
{
    if (id > 0xFFFF)
        return nullptr;
    std::lock_guard<std::mutex> guard(RegistryLock());
    const ResourceEntry* block = FindEntry(RT_STRING, (id >> 4) + 1);
    const BYTE* units = nullptr;
    WORD length = 0;
    if (!block || !FindBlockString(*block, id % kStringsPerBlock, units, length))
        return nullptr;
    std::map<const BYTE*, std::string>& texts = ConvertedTexts();
    auto found = texts.find(units);
    if (found == texts.end()) {
        std::u16string utf16;
        for (WORD i = 0; i < length; ++i)
            utf16 += char16_t(ReadWord(units + size_t(i) * 2));
        found = texts.emplace(units, Utf16ToCp932(utf16)).first;
    }
    return found->second.c_str();
}

int LoadString(void* /*instance*/, UINT id, char* buffer, int bufferMax)
{
    if (!buffer || bufferMax <= 0)
        return 0;
    const char* text = LoadStringResource(id);
    int length = 0;
    if (text) {
        // A text cut to fit keeps whole characters: half a double-byte character would spoil
        // whatever the caller appends.
        while (text[length]) {
            int step = (_ismbblead(BYTE(text[length])) && text[length + 1]) ? 2 : 1;
            if (length + step > bufferMax - 1)
                break;
            length += step;
        }
        std::memcpy(buffer, text, size_t(length));
    }
    buffer[length] = '\0';
    return length;
}

HINSTANCE AfxGetInstanceHandle()
{
    return reinterpret_cast<HINSTANCE>(const_cast<char*>(&kModuleAnchor));
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetInstanceHandle();
}

HRSRC FindResource(HINSTANCE /*module*/, LPCSTR name, LPCSTR type)
{
    if (!name || !IS_INTRESOURCE(type))
        return nullptr;
    const ResourceEntry* entry = FindResourceEntry(WORD(reinterpret_cast<ULONG_PTR>(type)), name);
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

HGLOBAL LoadResource(HINSTANCE /*module*/, HRSRC resource)
{
    if (!resource)
        return nullptr;
    return const_cast<BYTE*>(reinterpret_cast<const ResourceEntry*>(resource)->data);
}

LPVOID LockResource(HGLOBAL resource)
{
    return resource;
}

DWORD SizeofResource(HINSTANCE /*module*/, HRSRC resource)
{
    return resource ? reinterpret_cast<const ResourceEntry*>(resource)->size : 0;
}

BOOL FreeResource(HGLOBAL /*resource*/)
{
    return FALSE;
}
