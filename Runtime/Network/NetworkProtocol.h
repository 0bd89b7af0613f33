#pragma once

#include "Runtime/BaseClasses/MessageIdentifier.h"

class NetworkManager;

// The engine's message numbers on the kit.
enum NetworkMessage : unsigned char
{
    kStateUpdate = 127,
    kStateUpdateInitial = 128,
    kServerInitReply = 129,
    kRemoveBufferedCalls = 130,
    kClientInit = 131,
    kClientInitThroughProxy = 132,
    kRelayToServer = 133,
    kRelayToClient = 134,
    kRelayedByProxy = 135,
    kRelayService = 136,
};

extern const char* const kNetworkInstantiateCall;
extern const char* const kRequestViewIDBatchCall;
extern const char* const kReceiveViewIDBatchCall;
extern const char* const kNetworkDestroyCall;

// Registers the reserved calls of view-ID batches, instantiation and destruction on the peer.
void RegisterReservedCalls(NetworkManager& manager);

// Sends a script message to every active game object, with an int argument or none.
void SendToEveryone(const MessageIdentifier& message, int argument);
void SendToEveryone(const MessageIdentifier& message);
