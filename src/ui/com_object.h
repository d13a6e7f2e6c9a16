// The reference count of a COM object the engine implements itself: it
// deletes itself when its last reference goes. One AddRef and Release
// serve every interface the object derives from (a member of the same
// signature overrides them in all its bases); QueryInterface stays with
// each object, since the interfaces differ.
#pragma once
#include <windows.h>

template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG n = InterlockedDecrement(&m_refs);
        if (n == 0) delete this;
        return (ULONG)n;
    }

protected:
    // `refs`: the references the maker holds (0 when it hands the object
    // straight to a caller that adds its own).
    explicit ComObject(LONG refs) : m_refs(refs) {}
    virtual ~ComObject() = default;

private:
    LONG m_refs;
};
