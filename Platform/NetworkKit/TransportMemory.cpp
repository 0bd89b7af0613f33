#include "Platform/NetworkKit/TransportMemory.h"

#include <cstdlib>
#include <enet/enet.h>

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

    void* ENET_CALLBACK Allocate(size_t size)
    {
        BlockHeader* header = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + size));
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
        if (TransportAccount* account = header->account)
            account->Remove(sizeof(BlockHeader) + header->size);
        free(header);
    }
}

TransportAccount* TransportAccount::Create()
{
    return new TransportAccount();
}

void TransportAccount::Release()
{
    if (m_State.fetch_sub(kOwned, std::memory_order_acq_rel) == kOwned)
        delete this;
}

void TransportAccount::Remove(size_t bytes)
{
    if (m_State.fetch_sub(bytes, std::memory_order_acq_rel) == bytes)
        delete this;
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
} // namespace NetworkKit
