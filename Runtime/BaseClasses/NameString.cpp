#include "Runtime/BaseClasses/NameString.h"
#include <atomic>
#include <cstring>
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
// Shared strings sit at even addresses: bit 0 of the word tells a copy from a shared string.
struct alignas(8) CommonName
{
    char text[24];
};

// Names the engine gives to many objects; kept sorted for the binary search.
const CommonName kCommonNames[] = {
    { "" }, { "Base" }, { "Camera" }, { "Capsule" }, { "Cube" }, { "Cylinder" }, { "Directional light" },
    { "GameObject" }, { "Main Camera" }, { "New Game Object" }, { "Plane" }, { "Point light" }, { "Quad" },
    { "Sphere" }, { "Spot light" }, { "Transform" },
};
const size_t kCommonNameCount = sizeof(kCommonNames) / sizeof(kCommonNames[0]);
const char* const kEmptyName = kCommonNames[0].text;

const uint32_t kCountMask = 0xFFFFu;
const uint32_t kMaxCount = 0xFFFFu;

const char* FindCommonName(const char* text, size_t length)
{
    size_t lo = 0, hi = kCommonNameCount;
    while (lo < hi)
    {
        size_t mid = (lo + hi) / 2;
        const char* name = kCommonNames[mid].text;
        size_t nameLength = strlen(name);
        int c = memcmp(name, text, nameLength < length ? nameLength : length);
        if (c == 0)
            c = nameLength < length ? -1 : (nameLength > length ? 1 : 0);
        if (c == 0)
            return name;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

inline uint32_t* HeaderOf(uintptr_t word)
{
    return reinterpret_cast<uint32_t*>((word & ~uintptr_t(1)) - sizeof(uint32_t));
}
}

size_t GetCommonNameCount()
{
    return kCommonNameCount;
}

const char* GetCommonName(size_t index)
{
    return index < kCommonNameCount ? kCommonNames[index].text : kEmptyName;
}

NameString::NameString() : m_Word(reinterpret_cast<uintptr_t>(kEmptyName)) {}

NameString::NameString(const NameString& other) : m_Word(reinterpret_cast<uintptr_t>(kEmptyName))
{
    *this = other;
}

NameString& NameString::operator=(const NameString& other)
{
    if (this == &other || m_Word == other.m_Word)
        return *this;
    if (!other.IsOwnedCopy())
    {
        Release();
        m_Word = other.m_Word;
        return *this;
    }
    // Share the copy unless its 16-bit count is full; then make a copy of our own.
    std::atomic_ref<uint32_t> header(*HeaderOf(other.m_Word));
    uint32_t value = header.load(std::memory_order_relaxed);
    while ((value & kCountMask) < kMaxCount)
    {
        if (header.compare_exchange_weak(value, value + 1, std::memory_order_relaxed))
        {
            Release();
            m_Word = other.m_Word;
            return *this;
        }
    }
    Assign(other.c_str(), other.length(), MemoryLabel(value >> 16));
    return *this;
}

NameString::~NameString()
{
    Release();
}

void NameString::Clear()
{
    Release();
    m_Word = reinterpret_cast<uintptr_t>(kEmptyName);
}

void NameString::Assign(const char* text, MemoryLabel label)
{
    Assign(text, text ? strlen(text) : 0, label);
}

void NameString::Assign(const char* text, size_t length, MemoryLabel label)
{
    if (text == nullptr)
        length = 0;
    // The text may be our own characters: make the new word before releasing the old one.
    uintptr_t fresh;
    if (const char* common = FindCommonName(text ? text : kEmptyName, length))
        fresh = reinterpret_cast<uintptr_t>(common);
    else
    {
        char* block = static_cast<char*>(KESTO_MALLOC(label, sizeof(uint32_t) + length + 1));
        if (block == nullptr)
            fresh = reinterpret_cast<uintptr_t>(kEmptyName);
        else
        {
            uint32_t header = (uint32_t(label) << 16) | 1u;
            memcpy(block, &header, sizeof(header));
            memcpy(block + sizeof(uint32_t), text, length);
            block[sizeof(uint32_t) + length] = '\0';
            fresh = reinterpret_cast<uintptr_t>(block + sizeof(uint32_t)) | 1;
        }
    }
    Release();
    m_Word = fresh;
}

size_t NameString::length() const
{
    return strlen(c_str());
}

bool NameString::Equals(const char* text) const
{
    return strcmp(c_str(), text ? text : kEmptyName) == 0;
}

bool NameString::Equals(const char* text, size_t length) const
{
    const char* mine = c_str();
    if (length == 0)
        return mine[0] == '\0';
    return text != nullptr && strlen(mine) == length && memcmp(mine, text, length) == 0;
}

int NameString::GetReferenceCount() const
{
    if (!IsOwnedCopy())
        return 0;
    return int(std::atomic_ref<uint32_t>(*HeaderOf(m_Word)).load(std::memory_order_relaxed) & kCountMask);
}

MemoryLabel NameString::GetLabel() const
{
    if (!IsOwnedCopy())
        return kMemDefault;
    return MemoryLabel(std::atomic_ref<uint32_t>(*HeaderOf(m_Word)).load(std::memory_order_relaxed) >> 16);
}

void NameString::Release()
{
    if (!IsOwnedCopy())
        return;
    uint32_t* header = HeaderOf(m_Word);
    uint32_t before = std::atomic_ref<uint32_t>(*header).fetch_sub(1, std::memory_order_acq_rel);
    if ((before & kCountMask) == 1)
        KESTO_FREE(MemoryLabel(before >> 16), header);
    m_Word = reinterpret_cast<uintptr_t>(kEmptyName);
}
