#pragma once
// The one form of the places where a lower floor calls what a higher floor provides: an interface
// I... declared on the floor that calls it, and one slot for it here. The application fills the
// slots at start-up and empties them at exit; a test puts its own implementation in for a scope.
// An empty slot means the subsystem behind it is absent, and every caller says what it does then.

template <class Interface>
class CPlugPoint {
public:
    static Interface* Get() { return s_pInstance; }
    // The implementation in force from now on (nullptr: none); the one it replaces is returned.
    static Interface* Set(Interface* instance)
    {
        Interface* previous = s_pInstance;
        s_pInstance = instance;
        return previous;
    }
    // Empties the slot only while it still holds this implementation.
    static void Release(Interface* instance)
    {
        if (s_pInstance == instance)
            s_pInstance = nullptr;
    }

private:
    static inline Interface* s_pInstance = nullptr;
};

template <class Interface>
Interface* GetPlugPoint()
{
    return CPlugPoint<Interface>::Get();
}

// An implementation in force for as long as the object lives; the previous one comes back after.
template <class Interface>
class CPlugPointScope {
public:
    explicit CPlugPointScope(Interface* instance) : m_pPrevious(CPlugPoint<Interface>::Set(instance)) {}
    ~CPlugPointScope() { CPlugPoint<Interface>::Set(m_pPrevious); }
    CPlugPointScope(const CPlugPointScope&) = delete;
    CPlugPointScope& operator=(const CPlugPointScope&) = delete;

private:
    Interface* m_pPrevious;
};
