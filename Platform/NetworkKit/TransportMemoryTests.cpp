#include <gtest/gtest.h>

#include <cstring>
#include <enet/enet.h>
#include <thread>
#include "Platform/NetworkKit/TransportMemory.h"

using namespace NetworkKit;

// The transport's blocks and the accounts they count against: an account lives as long as its
// owner or any of its blocks, whichever is last, and the account of one thread's reading is no
// other thread's.

TEST(NetworkKitTransportMemory, AnAccountOutlivesItsOwnerWhileItsBlocksLive)
{
    ASSERT_TRUE(InitializeTransport());
    TransportAccount* account = TransportAccount::Create();
    SetTransportAccount(account);
    const uint8_t bytes[100] = {};
    ENetPacket* packet = enet_packet_create(bytes, sizeof(bytes), ENET_PACKET_FLAG_RELIABLE);
    SetTransportAccount(nullptr);
    ASSERT_NE(nullptr, packet);
    EXPECT_EQ(sizeof(ENetPacket) + sizeof(bytes) + 2 * kTransportBlockHeaderBytes, account->GetBytes());
    // The owner lets go first; the packet's blocks keep the account until the last is freed (a
    // sanitizer build sees the account freed once, after them).
    account->Release();
    enet_packet_destroy(packet);
}

TEST(NetworkKitTransportMemory, TheAccountOfOneThreadsReadingIsNoOtherThreads)
{
    ASSERT_TRUE(InitializeTransport());
    TransportAccount* account = TransportAccount::Create();
    SetTransportAccount(account);
    std::thread([] {
        ENetPacket* packet = enet_packet_create(nullptr, 64, 0);
        enet_packet_destroy(packet);
    }).join();
    SetTransportAccount(nullptr);
    EXPECT_EQ(0u, account->GetBytes());
    account->Release();
}

// A block the transport writes after it freed it tells on its writer: its size and the bytes
// that changed, the header's size field among them, as the heap once showed.
TEST(NetworkKitTransportMemoryDeathTest, ABlockWrittenAfterItWasFreedIsNamedWithItsSize)
{
    ASSERT_TRUE(InitializeTransport());
    EXPECT_DEATH(
        {
            CheckFreedTransportBlocks(4);
            uint8_t* block = static_cast<uint8_t*>(enet_malloc(96));
            enet_free(block);
            memset(block - 8, 0, 4);
            for (int i = 0; i < 8; ++i)
                enet_free(enet_malloc(32));
        },
        "written after it was freed: 96 bytes .*bytes -8 to -5 of the block");
}
