#pragma once

// A self-relative pointer inside a record: 8 bytes at alignment 4. The low half is the 32-bit
// offset of a stored blob; the high half is its sign extension, which only becomes non-zero in
// memory, when the target lies in a separate allocation far away.
#include <cstdint>
#include <cstring>

namespace tarvel
{
    template<class T>
    class OffsetPtr
    {
    public:
        typedef T value_type;

        OffsetPtr() : m_Low(0), m_High(0) {}
        // A copied pointer points at the same target from its own address. (A blob is moved as
        // bytes, which keeps the offsets as they are, with the targets.)
        OffsetPtr(const OffsetPtr& other) : m_Low(0), m_High(0) { Set(other.IsNull() ? nullptr : other.Get()); }
        OffsetPtr& operator=(const OffsetPtr& other)
        {
            Set(other.IsNull() ? nullptr : other.Get());
            return *this;
        }
        bool IsNull() const { return m_Low == 0 && m_High == 0; }
        // The target (this plus the offset); nothing is cached.
        T* Get() const
        {
            return reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + intptr_t(GetOffset()));
        }
        void Set(T* target)
        {
            int64_t offset = target == nullptr ? 0 : int64_t(reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this));
            m_Low = uint32_t(uint64_t(offset));
            m_High = uint32_t(uint64_t(offset) >> 32);
        }
        int64_t GetOffset() const { return int64_t((uint64_t(m_High) << 32) | m_Low); }

        static const char* GetTypeString() { return "OffsetPtr"; }
        // Found by argument lookup among the runtime's transfer helpers.
        template<class V>
        void Transfer(V& transfer) { TransferOffsetPtr(*this, "data", transfer); }

        T* operator->() const { return Get(); }
        T& operator*() const { return *Get(); }
        T& operator[](size_t i) const { return Get()[i]; }

    private:
        uint32_t m_Low;
        uint32_t m_High;
    };

    static_assert(sizeof(OffsetPtr<int>) == 8 && alignof(OffsetPtr<int>) == 4, "an offset pointer is 8 bytes at alignment 4");
}
