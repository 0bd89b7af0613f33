#include "Platform/NetworkKit/TransportMemory.h"

#include <cstdlib>
#include <enet/enet.h>

namespace NetworkKit
{
namespace
{
    thread_local TransportAccount* t_Account = nullptr;
    std::atomic<size_t> s_HeldBytes{ 0 };

    // Ahead of each block: its account and its size, in a header that keeps the block aligned.
    struct BlockHeader
    {
        TransportAccount* account;
        size_t size;
    };
    static_assert(sizeof(BlockHeader) == kTransportBlockHeaderBytes, "the header keeps blocks 16-byte aligned");

    void* ENET_CALLBACK Allocate(size_t size)
    {
        BlockHeader* header = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + size));
        if (header == nullptr)
            return nullptr;
        header->account = t_Account;
        header->size = size;
        s_HeldBytes.fetch_add(sizeof(BlockHeader) + size, std::memory_order_relaxed);
        if (header->account != nullptr)
        {
            header->account->Retain();
            header->account->Add(sizeof(BlockHeader) + size);
        }
        return header + 1;
    }

    void ENET_CALLBACK Free(void* memory)
    {
        if (memory == nullptr)
            return;
        BlockHeader* header = static_cast<BlockHeader*>(memory) - 1;
        s_HeldBytes.fetch_sub(sizeof(BlockHeader) + header->size, std::memory_order_relaxed);
        if (TransportAccount* account = header->account)
        {
            account->Remove(sizeof(BlockHeader) + header->size);
            account->Release();
        }
        free(header);
    }
}

TransportAccount* TransportAccount::Create()
{
    return new TransportAccount();
}

void TransportAccount::Release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void TransportAccount::Add(size_t bytes)
{
    m_Bytes.fetch_add(bytes, std::memory_order_relaxed);
}

void TransportAccount::Remove(size_t bytes)
{
    m_Bytes.fetch_sub(bytes, std::memory_order_relaxed);
}

bool InitializeTransport()
{
    // Once, before the transport allocates anything: a block must be freed as it was allocated.
    static const bool ok = [] {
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

size_t GetTransportHeldBytes()
{
    return s_HeldBytes.load(std::memory_order_relaxed);
}
} // namespace NetworkKit
