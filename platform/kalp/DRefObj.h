#pragma once

#include <atomic>
#include <utility>

namespace kalp {

/// Base of objects that live as long as a DRef holds them. Derive from it virtually. The count is thread-safe.
class DRefObj
{
public:
    DRefObj() = default;
    /// A copy is a new object, which nobody holds yet.
    DRefObj(const DRefObj&) {}
    DRefObj& operator=(const DRefObj&) { return *this; }

    void AddRef() { ++m_references; }
    void Release()
    {
        if (--m_references == 0)
            destroy();
    }

protected:
    virtual ~DRefObj() = default;
    /// Called when the last reference has gone.
    virtual void destroy();

private:
    std::atomic<int> m_references{0};
};

/// Holds one reference to a DRefObj, or nothing.
template <typename T>
class DRef
{
public:
    DRef(T* object = nullptr)
        : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    DRef(const DRef& other)
        : DRef(other.m_object)
    {}
    template <typename Derived>
    DRef(const DRef<Derived>& other)
        : DRef(other.get())
    {}
    DRef(DRef&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {}
    ~DRef()
    {
        if (m_object)
            m_object->Release();
    }
    DRef& operator=(DRef other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object;
};

} // namespace kalp
