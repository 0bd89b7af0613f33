/*
 * Puts a header ahead of each block ENet asks for, recording the account current on that thread
 * and the block's size. InitializeTransport installs Allocate and Free; SetTransportAccount then
 * chooses, per thread, where new blocks count, and Free debits the account named in the block's
 * own header, whichever thread frees it. For debugging, ReturnBlock keeps the last freed blocks in
 * a ring, filled with a pattern or with their pages closed, and gives up the oldest as a new one
 * comes in.
 */
#include "Platform/NetworkKit/TransportMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <enet/enet.h>
#include <mutex>
#include <sys/mman.h>

namespace NetworkKit
{
namespace
{
    thread_local TransportAccount* t_Account = nullptr;

    // Ahead of each block: its account and its size, in a header that keeps the block aligned.
    struct BlockHeader
    {
        TransportAccount* account;
        size_t size;
    };
    static_assert(sizeof(BlockHeader) == kTransportBlockHeaderBytes, "the header keeps blocks 16-byte aligned");

    // The freed-block check (KESTO_TRANSPORT_QUARANTINE=N): each freed block, header and all, is
    // filled with a pattern and held among the last N freed before it goes back to the C library;
    // a byte that changed meanwhile names the block's size, owner and the offset written.
    const uint8_t kFreedPattern = 0xDB;
    // Kept outside the block because its header is overwritten or inaccessible while it is held.
    // The account may be deleted by then, so its pointer is only printed.
    struct HeldBlock
    {
        BlockHeader* header = nullptr;
        TransportAccount* account = nullptr;
        size_t size = 0;
    };
    struct Quarantine
    {
        std::mutex mutex;
        HeldBlock* held = nullptr;
        size_t capacity = 0;
        // The slot to fill next, which is the oldest once the ring is full: with capacity 2, the
        // third free pushes out the first.
        size_t next = 0;
    };
    Quarantine* s_Quarantine = nullptr;
    // KESTO_TRANSPORT_GUARD=N: each block at the end of pages of its own, before a page that is
    // never accessible, and freeing makes its pages inaccessible too (the last N freed stay so):
    // a write past its end, or after the free, faults in its writer.
    bool s_Guarded = false;
    const size_t kPageBytes = 4096;

    size_t BlockBytes(size_t size)
    {
        return (sizeof(BlockHeader) + size + 15) / 16 * 16;
    }
    // Whole pages for the block plus one guard page. For 100 bytes BlockBytes gives 128, and this
    // gives 4096 + 4096 = 8192.
    size_t GuardedBytes(size_t size)
    {
        return (BlockBytes(size) + kPageBytes - 1) / kPageBytes * kPageBytes + kPageBytes;
    }
    // Undoes Allocate's placement to find the start of the mapping: for 100 bytes the header lies
    // at offset 3968, and 3968 + 128 + 4096 - 8192 = 0.
    uint8_t* GuardedPages(BlockHeader* header, size_t size)
    {
        return reinterpret_cast<uint8_t*>(header) + BlockBytes(size) + kPageBytes - GuardedBytes(size);
    }

    void CheckFreedBlock(const HeldBlock& block)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(block.header);
        const size_t total = sizeof(BlockHeader) + block.size;
        for (size_t i = 0; i < total; ++i)
        {
            if (bytes[i] == kFreedPattern)
                continue;
            size_t last = i;
            for (size_t j = i; j < total && j < i + 64; ++j)
                if (bytes[j] != kFreedPattern)
                    last = j;
            fprintf(stderr, "Transport block written after it was freed: %zu bytes (owner %p), bytes %zd to %zd of the block (the header's 16 bytes first):",
                block.size, static_cast<void*>(block.account), ptrdiff_t(i) - ptrdiff_t(sizeof(BlockHeader)), ptrdiff_t(last) - ptrdiff_t(sizeof(BlockHeader)));
            for (size_t j = i; j <= last; ++j)
                fprintf(stderr, " %02x", bytes[j]);
            fprintf(stderr, "\n");
            abort();
        }
    }

    void ReturnBlock(BlockHeader* header, size_t size)
    {
        if (s_Guarded)
        {
            // From here on the header cannot be read, so the size comes in as an argument and is
            // kept in the slot for munmap.
            mprotect(GuardedPages(header, size), GuardedBytes(size), PROT_NONE);
            std::lock_guard<std::mutex> lock(s_Quarantine->mutex);
            HeldBlock& slot = s_Quarantine->held[s_Quarantine->next];
            s_Quarantine->next = (s_Quarantine->next + 1) % s_Quarantine->capacity;
            if (slot.header != nullptr)
                munmap(GuardedPages(slot.header, slot.size), GuardedBytes(slot.size));
            slot.header = header;
            slot.size = size;
            return;
        }
        if (s_Quarantine == nullptr)
        {
            free(header);
            return;
        }
        HeldBlock block;
        block.header = header;
        block.account = header->account;
        block.size = size;
        memset(header, kFreedPattern, sizeof(BlockHeader) + size);
        std::lock_guard<std::mutex> lock(s_Quarantine->mutex);
        HeldBlock& slot = s_Quarantine->held[s_Quarantine->next];
        s_Quarantine->next = (s_Quarantine->next + 1) % s_Quarantine->capacity;
        if (slot.header != nullptr)
        {
            // Checked before the free, since the C library may write into a block it has back.
            CheckFreedBlock(slot);
            free(slot.header);
        }
        slot = block;
    }

    void* ENET_CALLBACK Allocate(size_t size)
    {
        BlockHeader* header = nullptr;
        if (s_Guarded)
        {
            void* pages = mmap(nullptr, GuardedBytes(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pages != MAP_FAILED)
            {
                uint8_t* guard = static_cast<uint8_t*>(pages) + GuardedBytes(size) - kPageBytes;
                mprotect(guard, kPageBytes, PROT_NONE);
                // The rounded block ends at the guard page; up to 15 bytes of rounding lie between
                // the caller's last byte and that page.
                header = reinterpret_cast<BlockHeader*>(guard - BlockBytes(size));
            }
        }
        else
            header = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + size));
        if (header == nullptr)
            return nullptr;
        header->account = t_Account;
        header->size = size;
        if (header->account != nullptr)
            header->account->Add(sizeof(BlockHeader) + size);
        return header + 1;
    }

    void ENET_CALLBACK Free(void* memory)
    {
        if (memory == nullptr)
            return;
        BlockHeader* header = static_cast<BlockHeader*>(memory) - 1;
        const size_t size = header->size;
        // Not the thread's current account, which may have changed since the allocation. Remove
        // may delete the account, so nothing below dereferences it.
        if (TransportAccount* account = header->account)
            account->Remove(sizeof(BlockHeader) + size);
        ReturnBlock(header, size);
    }

    void StartQuarantine()
    {
        const char* guard = getenv("KESTO_TRANSPORT_GUARD");
        // The guard variable wins when both are set, even if it holds 0. Text that is no number
        // reads as 0 and leaves both modes off.
        const char* value = guard != nullptr ? guard : getenv("KESTO_TRANSPORT_QUARANTINE");
        const long capacity = value != nullptr ? strtol(value, nullptr, 10) : 0;
        if (capacity <= 0)
            return;
        s_Guarded = guard != nullptr;
        CheckFreedTransportBlocks(size_t(capacity));
    }
}

TransportAccount* TransportAccount::Create()
{
    return new TransportAccount();
}

void TransportAccount::Release()
{
    // fetch_sub returns the value before the subtraction, so kOwned alone means no bytes are left.
    // With 132 bytes held the state drops to 132, and the Remove that takes off the last of them
    // deletes the account. Call it once per account.
    if (m_State.fetch_sub(kOwned, std::memory_order_acq_rel) == kOwned)
        delete this;
}

void TransportAccount::Remove(size_t bytes)
{
    // Equal only when the owner's bit is gone and these are the last bytes, so just one of Release
    // and Remove ever deletes.
    if (m_State.fetch_sub(bytes, std::memory_order_acq_rel) == bytes)
        delete this;
}

bool InitializeTransport()
{
    // Once, before the transport allocates anything: a block must be freed as it was allocated.
    static const bool ok = [] {
        StartQuarantine();
        ENetCallbacks callbacks = {};
        callbacks.malloc = &Allocate;
        callbacks.free = &Free;
        return enet_initialize_with_callbacks(ENET_VERSION, &callbacks) == 0;
    }();
    return ok;
}

void SetTransportAccount(TransportAccount* account)
{
    t_Account = account;
}

void CheckFreedTransportBlocks(size_t held)
{
    if (s_Quarantine != nullptr || held == 0)
        return;
    s_Quarantine = new Quarantine();
    s_Quarantine->capacity = held;
    s_Quarantine->held = new HeldBlock[held];
    fprintf(stderr, "Transport blocks are checked after they are freed (the last %zu held)\n", held);
}
} // namespace NetworkKit
