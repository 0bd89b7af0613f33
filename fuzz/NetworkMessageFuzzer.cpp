// max_len: 1024
// A message from a peer, dispatched by its number on a server, on a server behind a proxy (the
// message comes from its proxy) and on a client (a connected manager's state is what a peer can
// reach): the first byte picks the role, the rest is the message. Calls go through the call
// dispatch as well.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Network/NetworkManager.h"

namespace
{
    NetworkManager* s_Server = nullptr;
    NetworkManager* s_Proxied = nullptr;
    NetworkManager* s_Idle = nullptr;
    const int kMaxProxiedPlayers = 64;

    // Its proxy is the address the server role's messages come from.
    void StartProxiedServer()
    {
        s_Proxied->Disconnect(0, true);
        s_Proxied->InitializeServer(4, 0, false);
        s_Proxied->SetIncomingPassword("FuzzGate");
        NetworkKit::SystemAddress proxy;
        NetworkKit::SystemAddress::FromDotted("127.0.0.1", 4000, proxy);
        s_Proxied->SetUseProxy(true);
        s_Proxied->SetProxyAddress(proxy);
    }

    NetworkManager* MakeManager()
    {
        NetworkManager* manager = static_cast<NetworkManager*>(Object::CreateByClassID(NetworkManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        manager->Reset();
        manager->SetDebugLevel(2);
        return manager;
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallNetworkManagerClassImplementation();
    StartFuzzEngine();
    QuietFuzzConsole();
    s_Server = MakeManager();
    s_Server->InitializeServer(4, 0, false);
    s_Proxied = MakeManager();
    s_Proxied->GetPeer()->SetPasswordHashCost(NetworkKit::PasswordHashCost::Minimum());
    StartProxiedServer();
    s_Idle = MakeManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    NetworkKit::Packet packet;
    packet.bytes.assign(data + 1, data + size);
    NetworkManager* manager = (data[0] & 3) == 3 ? s_Proxied : data[0] & 1 ? s_Server : s_Idle;
    // The idle manager takes messages from the (unset) address of the server it would talk to.
    if (manager != s_Idle)
        NetworkKit::SystemAddress::FromDotted("127.0.0.1", 4000, packet.systemAddress);
    manager->ProcessMessage(packet);
    manager->GetPeer()->HandleCall(packet);
    // A client made by an init reply goes back to idle.
    if (manager == s_Idle && manager->GetPeerType() != kDisconnected)
        manager->Disconnect(0, true);
    // Relayed clients come from any source address: the server starts afresh now and then.
    if (manager == s_Proxied && s_Proxied->GetConnections().size() > size_t(kMaxProxiedPlayers))
        StartProxiedServer();
    return 0;
}
