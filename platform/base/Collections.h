/*
 * Keeps values in two templates, one over a contiguous vector and one over separately allocated
 * linked nodes, and makes the concrete containers by fixing the element type. The classes that can
 * be stored add a Serialize override, which works on the storage of their base. Containers of
 * pointers hold only the pointers: removing an element or destroying the container does not delete
 * the object. A reference into an array can go stale when the array grows, whereas a POSITION
 * stays good until its own node is removed.
 */
#pragma once
// The class library's collections that the program uses: arrays (CObArray, CPtrArray, CDWordArray,
// CWordArray, CByteArray, CUIntArray, CStringArray) and lists with POSITION (CObList, CPtrList,
// CStringList). Indexes are int, as in the class library; out-of-range access is the caller's fault.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Exceptions.h"
#include <new>
#include <vector>

// Empty base of the list nodes, so that a POSITION turns back into a node by static_cast without
// showing callers the node's fields.
struct __POSITION {};
using POSITION = __POSITION*;
// Neither null nor the address of a node. The list methods take every non-null POSITION for a
// node, so this value must not be passed to them.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1L))

// Growing may move the elements, so a pointer from GetData or a reference from ElementAt has to be
// fetched again after SetSize, Add, Append or InsertAt.
template <class T> class CArrayBase : public CObject {
public:
    int GetSize() const { return int(m_data.size()); }
    int GetCount() const { return int(m_data.size()); }
    BOOL IsEmpty() const { return m_data.empty(); }
    // An empty array gives -1, so a loop up to and including this index runs zero times.
    int GetUpperBound() const { return int(m_data.size()) - 1; }
    // Shrinking drops elements from the end, growing adds zeros, null pointers or empty strings,
    // and a negative size counts as 0. growBy has no effect, because the vector picks its own
    // capacity.
    void SetSize(int newSize, int growBy = -1)
    {
        (void)growBy;
        try {
            m_data.resize(size_t(newSize < 0 ? 0 : newSize));
        } catch (const std::bad_alloc&) {
            // Callers handle the class library's exception, so the standard one is replaced here.
            AfxThrowMemoryException();
        }
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    // The vector keeps its capacity for refilling; FreeExtra asks for it to be given back.
    void RemoveAll() { m_data.clear(); }
    T GetAt(int index) const { return m_data[size_t(index)]; }
    void SetAt(int index, T value) { m_data[size_t(index)] = value; }
    T& ElementAt(int index) { return m_data[size_t(index)]; }
    const T* GetData() const { return m_data.data(); }
    T* GetData() { return m_data.data(); }
    T operator[](int index) const { return m_data[size_t(index)]; }
    T& operator[](int index) { return m_data[size_t(index)]; }
    // Writing past the end lengthens the array first: index 5 in an array of 2 makes the size 6
    // and leaves elements 2 to 4 at their default value.
    void SetAtGrow(int index, T value)
    {
        if (index >= GetSize())
            SetSize(index + 1);
        m_data[size_t(index)] = value;
    }
    // Returns the index of the new element: adding to an array of 3 returns 3.
    int Add(T value)
    {
        m_data.push_back(value);
        return GetUpperBound();
    }
    // Returns the index where the appended elements begin, which is the old size.
    int Append(const CArrayBase& other)
    {
        int old = GetSize();
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return old;
    }
    void Copy(const CArrayBase& other) { m_data = other.m_data; }
    // An index past the end pads the array with default values first: inserting one value at 5
    // into an array of 2 grows it to 5, then to 6. At an index equal to the size, SetSize changes
    // nothing.
    void InsertAt(int index, T value, int count = 1)
    {
        if (index >= GetSize())
            SetSize(index);
        m_data.insert(m_data.begin() + index, size_t(count), value);
    }
    void InsertAt(int start, const CArrayBase* other)
    {
        if (start >= GetSize())
            SetSize(start);
        m_data.insert(m_data.begin() + start, other->m_data.begin(), other->m_data.end());
    }
    // Later elements move down by count, so a loop that removes as it goes must look at the same
    // index again. index + count must not exceed the size.
    void RemoveAt(int index, int count = 1)
    {
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

protected:
    std::vector<T> m_data;
};

class CObArray : public CArrayBase<CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    void Serialize(CArchive& ar) override;
};

class CPtrArray : public CArrayBase<void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

class CDWordArray : public CArrayBase<DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CWordArray : public CArrayBase<WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CByteArray : public CArrayBase<BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    void Serialize(CArchive& ar) override;
};

class CUIntArray : public CArrayBase<UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

class CStringArray : public CArrayBase<CString> {
    DECLARE_SERIAL(CStringArray)
public:
    // The class library's CStringArray takes texts by pointer as well as by string.
    int Add(const char* text) { return CArrayBase<CString>::Add(CString(text)); }
    // Declaring one Add in this class hides the base's Add, so the string form has to be declared
    // as well.
    int Add(const CString& text) { return CArrayBase<CString>::Add(text); }
    void Serialize(CArchive& ar) override;
};

// A doubly linked list whose POSITION is the address of a node.
template <class T> class CListBase : public CObject {
    // The outer link of the first and of the last node is null, which is how walks end and how
    // insertion and removal recognise the ends.
    struct Node : __POSITION {
        Node* next = nullptr;
        Node* prev = nullptr;
        T value{};
    };

public:
    CListBase() = default;
    // The list owns its nodes; a memberwise copy would have two destructors delete the same ones.
    CListBase(const CListBase&) = delete;
    CListBase& operator=(const CListBase&) = delete;
    ~CListBase() override { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    // The list must not be empty for GetHead, GetTail, RemoveHead and RemoveTail, as they use the
    // end node without a test.
    T& GetHead() { return m_head->value; }
    T GetHead() const { return m_head->value; }
    T& GetTail() { return m_tail->value; }
    T GetTail() const { return m_tail->value; }

    T RemoveHead()
    {
        // The value is copied out first because RemoveAt deletes the node that holds it.
        T v = m_head->value;
        RemoveAt(m_head);
        return v;
    }
    T RemoveTail()
    {
        T v = m_tail->value;
        RemoveAt(m_tail);
        return v;
    }
    // On an empty list m_head is null, which InsertBefore takes as "at the head", so no special
    // case is needed.
    POSITION AddHead(T value) { return InsertBefore(m_head, value); }
    POSITION AddTail(T value) { return InsertAfter(m_tail, value); }
    void AddTail(CListBase* other)
    {
        for (Node* n = other->m_head; n; n = n->next)
            AddTail(n->value);
    }
    // Walks the other list backwards so that its order is kept: putting a, b before c adds b first
    // and then a, giving a, b, c. The other list keeps its own nodes.
    void AddHead(CListBase* other)
    {
        for (Node* n = other->m_tail; n; n = n->prev)
            AddHead(n->value);
    }
    void RemoveAll()
    {
        for (Node* n = m_head; n;) {
            // The link is read before the node that holds it is deleted.
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    POSITION GetHeadPosition() const { return m_head; }
    POSITION GetTailPosition() const { return m_tail; }
    // Returns the value at pos and moves pos on, to null after the last node. pos must not be null
    // on entry. As pos has already moved, the caller may remove the node just returned, provided
    // it saved that POSITION beforehand.
    T& GetNext(POSITION& pos)
    {
        Node* n = AsNode(pos);
        pos = n->next;
        return n->value;
    }
    T GetNext(POSITION& pos) const
    {
        Node* n = AsNode(pos);
        pos = n->next;
        return n->value;
    }
    T& GetPrev(POSITION& pos)
    {
        Node* n = AsNode(pos);
        pos = n->prev;
        return n->value;
    }
    T GetPrev(POSITION& pos) const
    {
        Node* n = AsNode(pos);
        pos = n->prev;
        return n->value;
    }
    T& GetAt(POSITION pos) { return AsNode(pos)->value; }
    T GetAt(POSITION pos) const { return AsNode(pos)->value; }
    void SetAt(POSITION pos, T value) { AsNode(pos)->value = value; }

    // Each neighbour is linked past the node; where there is none, m_head or m_tail moves instead,
    // so removing the only node leaves both null. The POSITION is dead afterwards.
    void RemoveAt(POSITION pos)
    {
        Node* n = AsNode(pos);
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        delete n;
        --m_count;
    }
    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, T value)
    {
        Node* at = AsNode(pos);
        // The node is made before any link changes, so a failed allocation leaves the list as it
        // was.
        Node* n = NewNode(value);
        if (!at) {
            n->next = m_head;
            (m_head ? m_head->prev : m_tail) = n;
            m_head = n;
        } else {
            // at->prev is changed last, since the steps before it still need the old neighbour.
            // Without one, at was the head and m_head takes the new node.
            n->next = at;
            n->prev = at->prev;
            (at->prev ? at->prev->next : m_head) = n;
            at->prev = n;
        }
        ++m_count;
        return n;
    }
    POSITION InsertAfter(POSITION pos, T value)
    {
        Node* at = AsNode(pos);
        Node* n = NewNode(value);
        if (!at) {
            n->prev = m_tail;
            (m_tail ? m_tail->next : m_head) = n;
            m_tail = n;
        } else {
            n->prev = at;
            n->next = at->next;
            (at->next ? at->next->prev : m_tail) = n;
            at->next = n;
        }
        ++m_count;
        return n;
    }
    // Counts nodes from the head, so the cost grows with the index; an index outside the list
    // gives null.
    POSITION FindIndex(int index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        Node* n = m_head;
        while (index-- > 0)
            n = n->next;
        return n;
    }
    // The search begins behind startAfter, so passing the previous hit finds the next one. Pointer
    // lists compare addresses, not the objects.
    POSITION Find(const T& value, POSITION startAfter = nullptr) const
    {
        Node* n = startAfter ? AsNode(startAfter)->next : m_head;
        for (; n; n = n->next)
            if (n->value == value)
                return n;
        return nullptr;
    }

private:
    // Null stays null, which the insert methods rely on.
    static Node* AsNode(POSITION pos) { return static_cast<Node*>(pos); }
    static Node* NewNode(const T& value)
    {
        try {
            Node* n = new Node;
            n->value = value;
            return n;
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
    }

    // Both ends are null exactly when m_count is 0; every method that links or unlinks nodes must
    // keep the three in step.
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};

class CObList : public CListBase<CObject*> {
    DECLARE_SERIAL(CObList)
public:
    void Serialize(CArchive& ar) override;
};

class CPtrList : public CListBase<void*> {
    DECLARE_DYNAMIC(CPtrList)
};

class CStringList : public CListBase<CString> {
    DECLARE_SERIAL(CStringList)
public:
    // The block size is the class library's allocation hint; nodes are allocated one by one here.
    CStringList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    POSITION AddTail(const char* text) { return CListBase<CString>::AddTail(CString(text)); }
    // The names declared here hide the base's AddTail and AddHead, including the forms that take a
    // whole list.
    POSITION AddTail(const CString& text) { return CListBase<CString>::AddTail(text); }
    POSITION AddHead(const char* text) { return CListBase<CString>::AddHead(CString(text)); }
    POSITION AddHead(const CString& text) { return CListBase<CString>::AddHead(text); }
    void Serialize(CArchive& ar) override;
};
