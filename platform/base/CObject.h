/*
 * Gives classes a static CRuntimeClass record that points to the record of the base class, so that
 * type tests, creation by name and the schema check need no compiler type information. A class
 * puts a DECLARE_ macro in its body and the matching IMPLEMENT_ macro in one source file. The
 * latter defines the record and a static AFX_CLASSINIT object whose constructor registers it.
 * After that FromName can find the record, and CreateObject builds an instance through the
 * function pointer stored there.
 */
#pragma once
// CObject with runtime classes, dynamic creation and serialization by class name.
#include "platform/base/Types.h"

class CArchive;
class CObject;

// QVX_IMPLEMENT_RUNTIMECLASS fills this aggregate by position, so the order of the fields must
// match its initializer list.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF: not serializable
    // Null for classes set up with IMPLEMENT_DYNAMIC; CreateObject then returns nullptr.
    CObject* (*m_pfnCreateObject)();
    // Null in CObject's own record, which is where the walk in IsDerivedFrom ends.
    CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    // Follows m_pBaseClass upwards and compares record addresses, not names; a class counts as
    // derived from itself.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    // The registered class of that name, or nullptr; only classes with IMPLEMENT_* are registered.
    static CRuntimeClass* FromName(const char* className);
    // Stores the pointer, not a copy, so the record must live as long as the registry is used.
    static void Register(CRuntimeClass* cls);
};

struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* cls) { CRuntimeClass::Register(cls); }
};

class CObject {
public:
    virtual ~CObject() = default;
    // A derived class without a DECLARE_ macro inherits this function and so reports its nearest
    // base that has one.
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    BOOL IsKindOf(const CRuntimeClass* cls) const;
    BOOL IsSerializable() const;

    static CRuntimeClass classCObject;

protected:
    // Protected, so that a bare CObject cannot be made or copied from outside, while derived
    // classes stay copyable.
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// The name is pasted onto "class", so it must be a single identifier without a namespace:
// RUNTIME_CLASS(CMemFile) becomes &CMemFile::classCMemFile.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the access at public, so members written after the macro need their own access specifier.
#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass class##class_name;                                                                  \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                           \
    DECLARE_DYNCREATE(class_name)                                                                            \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

// The record is built from constants alone and is therefore filled before dynamic initialisation
// starts. The order in which source files register their classes does not matter, and a base may
// register after its derived class.
#define QVX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                              \
    CRuntimeClass class_name::class##class_name = {#class_name, int(sizeof(class_name)), schema, create,     \
                                                   RUNTIME_CLASS(base_class_name)};                          \
    static AFX_CLASSINIT qvx_classinit_##class_name(&class_name::class##class_name);                         \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                       \
    {                                                                                                        \
        return RUNTIME_CLASS(class_name);                                                                    \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    QVX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// The class needs a default constructor and must not be abstract, because CreateObject makes it
// with a plain new; the caller receives the raw pointer.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject()                                                                      \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    QVX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// The expanding file needs the full definition of CArchive. The static_cast checks nothing itself;
// the expected class is handed to ReadObject. A wSchema of 0xFFFF would make IsSerializable return
// FALSE.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                               \
    CObject* class_name::CreateObject()                                                                      \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    QVX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)               \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb)                                    \
    {                                                                                                        \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                            \
        return ar;                                                                                           \
    }
