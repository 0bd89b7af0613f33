/*
 * Implements names that fit in one word and either share a string of the common table or hold a
 * reference to a counted heap copy. Assign builds its word through MakeWord, which searches the
 * table first and allocates only on a miss. Copying a name raises the count in the block's header,
 * and Release lowers it and frees the block with the last reference. Without a table, non-empty
 * texts become copies.
 */
#include "Runtime/BaseClasses/ConstantString.h"
#include <atomic>
#include <cstring>
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // The empty string lives outside the heap, so names made before the table exists, or
    // kept past its clean-up, still read "". Even address: bit 0 tells a copy apart.
    alignas(16) const char kEmptyString[16] = "";

    // Null before start-up and after the clean-up (constant-initialised: names made during
    // static initialisation see it).
    CommonStringTable* s_CommonStrings = nullptr;

    const uint32_t kCountMask = 0xFFFFu;
    const uint32_t kMaxCount = 0xFFFFu;
    const size_t kCopyAlignment = 16;

    // Valid only for an owned copy. With a block at 0x1000 the characters start at 0x1004 and the
    // word is 0x1005; clearing bit 0 and stepping back four bytes gives 0x1000 again.
    inline uint32_t* HeaderOf(uintptr_t word)
    {
        return reinterpret_cast<uint32_t*>((word & ~uintptr_t(1)) - sizeof(uint32_t));
    }

    inline uintptr_t EmptyWord()
    {
        return reinterpret_cast<uintptr_t>(s_CommonStrings != nullptr && s_CommonStrings->size() > 0 ? (*s_CommonStrings)[0] : kEmptyString);
    }

    // A word for the text: a common string, else a new copy (the empty string when out of memory).
    uintptr_t MakeWord(const char* text, size_t length, MemoryLabel label)
    {
        if (text == nullptr || length == 0)
            return EmptyWord();
        const char* common = s_CommonStrings != nullptr ? s_CommonStrings->Find(text, length) : nullptr;
        if (common != nullptr)
            return reinterpret_cast<uintptr_t>(common);
        // Header, characters and terminator: "Hero" takes 4 + 4 + 1 = 9 bytes. The aligned block
        // puts the characters at an even address, which leaves bit 0 free for the copy mark.
        char* block = static_cast<char*>(KESTO_MALLOC_ALIGNED(label, sizeof(uint32_t) + length + 1, kCopyAlignment));
        if (block == nullptr)
            return EmptyWord();
        const uint32_t header = (uint32_t(label) << 16) | 1u;
        memcpy(block, &header, sizeof(header));
        memcpy(block + sizeof(uint32_t), text, length);
        block[sizeof(uint32_t) + length] = '\0';
        return reinterpret_cast<uintptr_t>(block + sizeof(uint32_t)) | 1;
    }
}

CommonStringTable::~CommonStringTable()
{
    // The static empty string was not allocated, so it must not be freed.
    for (size_t i = 0; i < m_Strings.size(); ++i)
        if (m_Strings[i] != kEmptyString)
            KESTO_FREE(kMemString, const_cast<char*>(m_Strings[i]));
    m_Strings.clear_dealloc();
}

void CommonStringTable::Add(const char* text)
{
    if (text == nullptr)
        return;
    // The first empty entry is the static string itself, so empty names made before and after the
    // table exists hold the same word.
    if (*text == '\0' && m_Strings.empty())
    {
        m_Strings.push_back(kEmptyString);
        return;
    }
    const size_t length = strlen(text);
    char* copy = static_cast<char*>(KESTO_MALLOC_ALIGNED(kMemString, length + 1, kCopyAlignment));
    if (copy == nullptr)
        return;
    memcpy(copy, text, length + 1);
    m_Strings.push_back(copy);
}

const char* CommonStringTable::Find(const char* text) const
{
    return text != nullptr ? Find(text, strlen(text)) : nullptr;
}

const char* CommonStringTable::Find(const char* text, size_t length) const
{
    if (text == nullptr && length != 0)
        return nullptr;
    for (size_t i = 0; i < m_Strings.size(); ++i)
    {
        const char* entry = m_Strings[i];
        // Lengths are compared first, so a prefix does not match. With length 0 memcmp is skipped,
        // which allows a null text.
        if (strlen(entry) == length && (length == 0 || memcmp(entry, text, length) == 0))
            return entry;
    }
    return nullptr;
}

void InitCommonStrings()
{
    if (s_CommonStrings != nullptr)
        return;
    s_CommonStrings = KESTO_NEW(CommonStringTable, kMemDynamicArray)();
    // Must be added first: EmptyWord takes entry 0 as the empty string.
    s_CommonStrings->Add("");
    s_CommonStrings->Add("TextMesh");
}

void CleanupCommonStrings()
{
    KESTO_DELETE(s_CommonStrings, kMemDynamicArray);
}

const CommonStringTable& GetCommonStrings()
{
    static const CommonStringTable s_None;
    return s_CommonStrings != nullptr ? *s_CommonStrings : s_None;
}

ConstantString::ConstantString() : m_Word(EmptyWord()) {}

// The word must be valid before the assignment, which compares and releases it.
ConstantString::ConstantString(const ConstantString& other) : m_Word(EmptyWord())
{
    *this = other;
}

ConstantString& ConstantString::operator=(const ConstantString& other)
{
    // Equal words already share one text, and each name already has its own reference, so the
    // count stays as it is.
    if (this == &other || m_Word == other.m_Word)
        return *this;
    // Table strings and the zero word have no count, so copying the word is enough.
    if (!other.IsOwnedCopy())
    {
        Release();
        m_Word = other.m_Word;
        return *this;
    }
    // Share the copy unless its 16-bit count is full; then make a copy of our own.
    std::atomic_ref<uint32_t> header(*HeaderOf(other.m_Word));
    uint32_t value = header.load(std::memory_order_relaxed);
    // A failed exchange reloads value, so the limit is tested again on each try. A plain increment
    // at 0xFFFF would carry into the label bits.
    while ((value & kCountMask) < kMaxCount)
    {
        if (header.compare_exchange_weak(value, value + 1, std::memory_order_relaxed))
        {
            // The new reference is already counted when the old text is released.
            Release();
            m_Word = other.m_Word;
            return *this;
        }
    }
    Assign(other.c_str(), other.length(), MemoryLabel(value >> 16));
    return *this;
}

ConstantString::~ConstantString()
{
    Release();
}

void ConstantString::InitEmpty()
{
    Release();
    m_Word = EmptyWord();
}

void ConstantString::Assign(const char* text, MemoryLabel label)
{
    Assign(text, text ? strlen(text) : 0, label);
}

void ConstantString::Assign(const char* text, size_t length, MemoryLabel label)
{
    // The text may be our own characters: make the new word before releasing the old one.
    const uintptr_t fresh = MakeWord(text, length, label);
    Release();
    m_Word = fresh;
}

size_t ConstantString::length() const
{
    return strlen(c_str());
}

bool ConstantString::Equals(const char* text) const
{
    return strcmp(c_str(), text ? text : "") == 0;
}

bool ConstantString::Equals(const char* text, size_t length) const
{
    const char* mine = c_str();
    // Length 0 matches an empty name even when text is null.
    if (length == 0)
        return mine[0] == '\0';
    return text != nullptr && strlen(mine) == length && memcmp(mine, text, length) == 0;
}

// With other threads sharing the copy, the result is only a snapshot.
int ConstantString::GetReferenceCount() const
{
    if (!IsOwnedCopy())
        return 0;
    return int(std::atomic_ref<uint32_t>(*HeaderOf(m_Word)).load(std::memory_order_relaxed) & kCountMask);
}

MemoryLabel ConstantString::GetLabel() const
{
    if (!IsOwnedCopy())
        return kMemDefault;
    return MemoryLabel(std::atomic_ref<uint32_t>(*HeaderOf(m_Word)).load(std::memory_order_relaxed) >> 16);
}

void ConstantString::Release()
{
    if (IsOwnedCopy())
    {
        uint32_t* header = HeaderOf(m_Word);
        // fetch_sub returns the value before the decrement, so a count of 1 there means this was
        // the last reference. The label also comes from that value, because once the count drops
        // another owner may free the block.
        const uint32_t before = std::atomic_ref<uint32_t>(*header).fetch_sub(1, std::memory_order_seq_cst);
        if ((before & kCountMask) == 1)
            KESTO_FREE(MemoryLabel(before >> 16), header);
    }
    // The zero word has bit 0 clear, so a second Release does nothing.
    m_Word = 0;
}
