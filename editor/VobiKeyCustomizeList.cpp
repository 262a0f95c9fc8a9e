#include "editor/VobiKeyCustomizeList.h"

#include "core/DataFile.h"
#include "platform/base/CArchive.h"
#include "platform/base/Exceptions.h"
#include "res/resource.h"
#include "store/OwnedListArchive.h"

IMPLEMENT_SERIAL(CVobiKeyCustomizeData, CObject, 0)
IMPLEMENT_SERIAL(CVobiKeyCustomizeList, CObList, 0)

namespace {

constexpr const char* kFileName = "EDITKEY.DAT";
constexpr WORD kListVersion = 0;
constexpr WORD kBindingVersion = 1;

// Command codes of the built-in bindings.
enum : WORD {
    kSelecting = 90,
    kCancelSelection = 80,
    kLeft = 100,
    kRight = 110,
    kUp = 120,
    kDown = 130,
    kPreviousWord = 220,
    kNextWord = 230,
    kPageUp = 300,
    kPageDown = 310,
    kLineStart = 400,
    kLineEnd = 410,
    kTextStart = 450,
    kTextEnd = 460,
    kCut = 10000,
    kCopy = 10010,
    kPaste = 10020,
    kDelete = 10110,
    kBackSpace = 10120,
    kUndo = 10200,
    kRedo = 10210,
};

constexpr BYTE S = CVobiKeyCustomizeData::kShift;
constexpr BYTE C = CVobiKeyCustomizeData::kCtrl;
constexpr BYTE A = CVobiKeyCustomizeData::kAlt;

struct DefaultBinding {
    BYTE modifiers;
    BYTE key;
    WORD commands[2]; // 0 ends a shorter sequence
};

// In this order: the first binding of a key wins, and the file keeps the order.
const DefaultBinding s_defaults[CVobiKeyCustomizeList::kDefaultCount] = {
    {0, 0x08, {kBackSpace}},
    {S, 0x08, {kBackSpace}},
    {A, 0x08, {kUndo}},
    {0, 0x1B, {kCancelSelection}},
    {0, 0x21, {kPageUp}},
    {S, 0x21, {kSelecting, kPageUp}},
    {0, 0x22, {kPageDown}},
    {S, 0x22, {kSelecting, kPageDown}},
    {0, 0x23, {kLineEnd}},
    {C, 0x23, {kTextEnd}},
    {S, 0x23, {kSelecting, kLineEnd}},
    {S | C, 0x23, {kSelecting, kTextEnd}},
    {0, 0x24, {kLineStart}},
    {C, 0x24, {kTextStart}},
    {S, 0x24, {kSelecting, kLineStart}},
    {S | C, 0x24, {kSelecting, kTextStart}},
    {0, 0x25, {kLeft}},
    {C, 0x25, {kPreviousWord}},
    {S, 0x25, {kSelecting, kLeft}},
    {S | C, 0x25, {kSelecting, kPreviousWord}},
    {0, 0x26, {kUp}},
    {S, 0x26, {kSelecting, kUp}},
    {0, 0x27, {kRight}},
    {C, 0x27, {kNextWord}},
    {S, 0x27, {kSelecting, kRight}},
    {S | C, 0x27, {kSelecting, kNextWord}},
    {0, 0x28, {kDown}},
    {S, 0x28, {kSelecting, kDown}},
    {C, 0x2D, {kCopy}},
    {S, 0x2D, {kPaste}},
    {0, 0x2E, {kDelete}},
    {S, 0x2E, {kCut}},
    {C, 0x58, {kCut}},
    {C, 0x43, {kCopy}},
    {C, 0x56, {kPaste}},
    {C, 0x59, {kRedo}},
    {C, 0x5A, {kUndo}},
};

} // namespace

CVobiKeyCustomizeData::CVobiKeyCustomizeData(BYTE modifiers, BYTE key)
    : m_byModifiers(modifiers), m_byKey(key)
{
}

CVobiKeyCustomizeData::~CVobiKeyCustomizeData() = default;

void CVobiKeyCustomizeData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kBindingVersion << m_byModifiers << m_byKey;
    } else {
        WORD version = 0; // any version reads the same
        ar >> version >> m_byModifiers >> m_byKey;
    }
    m_Commands.Serialize(ar);
}

CVobiKeyCustomizeList::CVobiKeyCustomizeList() = default;

CVobiKeyCustomizeList::~CVobiKeyCustomizeList()
{
    DeleteAll();
}

CVobiKeyCustomizeData* CVobiKeyCustomizeList::Find(BYTE modifiers, BYTE key) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* binding = static_cast<CVobiKeyCustomizeData*>(GetNext(pos));
        if (binding->m_byModifiers == modifiers && binding->m_byKey == key)
            return binding;
    }
    return nullptr;
}

// The data-file routine reads a damaged file into a list of its own first and leaves this one
// untouched (not loaded), so a file damaged anywhere gives the built-in bindings, never a part of
// the file without the cursor keys.
BOOL CVobiKeyCustomizeList::LoadSave(BOOL store)
{
    if (store)
        return SerializeDataFile(kFileName, 1, this, IDS_10390);
    m_bLoaded = FALSE;
    BOOL read = FALSE;
    try {
        read = SerializeDataFile(kFileName, 0, this, IDS_10390);
    } catch (CArchiveException&) {
        read = FALSE; // reported by the data-file routine
    } catch (CFileException&) {
        SetDefaults();
        throw; // the caller keeps the unread file from being saved over
    }
    if (!read || !m_bLoaded) {
        SetDefaults();
        return FALSE;
    }
    return TRUE;
}

void CVobiKeyCustomizeList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kListVersion;
    } else {
        DeleteAll();
        WORD version = 0; // any version reads the same
        ar >> version;
        m_bLoaded = TRUE;
    }
    SerializeOwnedObjects(ar, *this, RUNTIME_CLASS(CVobiKeyCustomizeData));
}

void CVobiKeyCustomizeList::SetDefaults()
{
    DeleteAll();
    for (const DefaultBinding& entry : s_defaults) {
        auto* binding = new CVobiKeyCustomizeData(entry.modifiers, entry.key);
        AddTail(binding);
        for (WORD command : entry.commands)
            if (command != 0)
                binding->m_Commands.Add(command);
    }
}

void CVobiKeyCustomizeList::RemoveBinding(CVobiKeyCustomizeData* binding)
{
    if (POSITION pos = CObList::Find(binding)) {
        RemoveAt(pos);
        delete binding;
    }
}

void CVobiKeyCustomizeList::DeleteAll()
{
    DeleteOwnedObjects(*this);
}
