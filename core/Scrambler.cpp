#include "core/Scrambler.h"

#include "platform/win/CWinApp.h"
#include <cstring>
#include <string>
#include <vector>

namespace {
// These three tables are the stored format of every scrambled value: files written by one copy
// are read by every other, so they never change. The key alone may be overridden per user.
constexpr char kBuiltInKey[] = "qVx!93Lk";
// Entry b / 10 of a byte b (0..25).
constexpr char kTensTable[] = "!#$&'()*+-./:<>?@[]^_`{|}~";
// Entry b % 10 of a byte b.
constexpr char kUnitsTable[] = " KqX7mRz3W";
static_assert(sizeof(kTensTable) - 1 == 26 && sizeof(kUnitsTable) - 1 == 10);

std::string ScrambleKey()
{
    CString key = kBuiltInKey;
    if (CWinApp* app = AfxGetApp())
        key = app->GetProfileString("Settings", "ScrambleKey", kBuiltInKey);
    if (key.IsEmpty())
        key = kBuiltInKey;
    return key.str();
}

int TablePosition(const char* table, char ch)
{
    const char* at = ch ? std::strchr(table, ch) : nullptr;
    return at ? int(at - table) : 0;
}

// Each byte then depends on all bytes before it, and after the wrap on all of them.
void ChainForward(std::vector<BYTE>& b)
{
    for (size_t i = 1; i < b.size(); ++i)
        b[i] ^= b[i - 1];
}

void UnchainBackward(std::vector<BYTE>& b)
{
    for (size_t i = b.size(); i-- > 1;)
        b[i] ^= b[i - 1];
}

void FoldLastIntoFirst(std::vector<BYTE>& b)
{
    if (b.size() > 1)
        b[0] ^= b.back();
}

void ApplyKey(std::vector<BYTE>& b, const std::string& key)
{
    for (size_t i = 0; i < b.size(); ++i)
        b[i] ^= BYTE(key[i % key.size()]);
}
} // namespace

CString ScrambleString(const CString& plain)
{
    const std::string& text = plain.str();
    std::vector<BYTE> b(text.begin(), text.end());
    ApplyKey(b, ScrambleKey());
    ChainForward(b);
    FoldLastIntoFirst(b);
    ChainForward(b);
    std::string out;
    out.reserve(b.size() * 2);
    for (BYTE value : b) {
        out += kTensTable[value / 10];
        out += kUnitsTable[value % 10];
    }
    return CString(std::move(out));
}

CString UnscrambleString(const CString& scrambled)
{
    const std::string& text = scrambled.str();
    std::vector<BYTE> b(text.size() / 2);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] =
            BYTE(TablePosition(kTensTable, text[2 * i]) * 10 + TablePosition(kUnitsTable, text[2 * i + 1]));
    UnchainBackward(b);
    FoldLastIntoFirst(b);
    UnchainBackward(b);
    ApplyKey(b, ScrambleKey());
    // A damaged value can decode to a zero byte; the text ends there, as a C string would.
    std::string plain(b.begin(), b.end());
    plain.resize(std::strlen(plain.c_str()));
    return CString(std::move(plain));
}
