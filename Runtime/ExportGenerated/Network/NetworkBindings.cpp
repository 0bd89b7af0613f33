/*
 * Implements the internal calls behind the managed NetworkPlayer, NetworkViewID, Network and
 * NetworkMessageInfo classes. A call fetches the current network manager, converts strings and
 * booleans at the boundary, forwards to the manager and converts the result back. The manager may
 * be absent: getters then give a neutral value, actions do nothing, and starting or connecting
 * gives an error code. Nothing is cached between calls, so the state stays with the manager. The
 * table near the end ties managed names to these functions, and the last function queues that
 * table for registration once.
 */
#include "Runtime/ExportGenerated/Network/NetworkBindings.h"

#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/ExportGenerated/Network/NetworkAddressText.h"
#include "Runtime/ExportGenerated/Network/NetworkBindingStrings.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

// View ids cross the boundary as raw structs, by pointer and by return value, so a different size
// would make one side read or write past the other's fields. Only the size is checked here; the
// order of the fields has to be kept in step by hand.
static_assert(sizeof(NetworkViewID) == 12, "NetworkViewID must match the managed layout");

namespace
{
// Gives the managed side exactly 1 or 0.
MonoBoolean Bool(bool value)
{
    return value ? 1 : 0;
}

// Asked anew by each call and possibly null, so callers test the result before use and do not keep
// it.
NetworkManager* Manager()
{
    return GetNetworkManagerPtr();
}

// ---- NetworkPlayer

MonoString* NetworkPlayer_Internal_GetIPAddress(int player)
{
    NetworkManager* network = Manager();
    // The conditional needs the same type on both sides, hence the explicit empty std::string;
    // scripts get an empty text without a manager, not a null one.
    return NetworkTextToScripting(network != nullptr ? network->GetPlayerIP(player) : std::string());
}

int NetworkPlayer_Internal_GetPort(int player)
{
    NetworkManager* network = Manager();
    // 0 stands for no port when there is no manager.
    return network != nullptr ? network->GetPlayerPort(player) : 0;
}

MonoString* NetworkPlayer_Internal_GetGUID(int player)
{
    NetworkManager* network = Manager();
    return NetworkTextToScripting(network != nullptr ? network->GetPlayerIdentity(player) : std::string());
}

// How a connected system sees this peer; unassigned until one has told it.
NetworkKit::SystemAddress ExternalAddress()
{
    NetworkManager* network = Manager();
    // Two things can be missing, the manager and its peer, and either one leads to the same
    // unassigned address. Callers therefore need no check of their own.
    NetworkKit::Peer* peer = network != nullptr ? network->GetPeer() : nullptr;
    return peer != nullptr ? peer->GetExternalID(NetworkKit::kUnassignedAddress) : NetworkKit::kUnassignedAddress;
}

MonoString* NetworkPlayer_Internal_GetExternalIP()
{
    // An unassigned address reads as "UNASSIGNED_SYSTEM_ADDRESS" here, not as an empty text, so a
    // script can compare against that word.
    return NetworkTextToScripting(NetworkAddressToText(ExternalAddress(), false));
}

int NetworkPlayer_Internal_GetExternalPort()
{
    // Without a peer this is the port stored in the kit's unassigned address.
    return ExternalAddress().port;
}

MonoString* NetworkPlayer_Internal_GetLocalIP()
{
    // Needs no manager, so it answers before any networking has been set up.
    return NetworkTextToScripting(GetLocalIP());
}

int NetworkPlayer_Internal_GetLocalPort()
{
    NetworkManager* network = Manager();
    return network != nullptr ? network->GetLocalPort() : 0;
}

int NetworkPlayer_Internal_GetPlayerIndex()
{
    NetworkManager* network = Manager();
    // The fallback is -1 and not 0, the same value that the owner query below gives without a
    // manager.
    return network != nullptr ? network->GetPlayerID() : -1;
}

MonoString* NetworkPlayer_Internal_GetLocalGUID()
{
    NetworkManager* network = Manager();
    // The local identity falls back to the text "0", unlike a player's identity above, which falls
    // back to an empty text.
    return NetworkTextToScripting(network != nullptr ? network->GetLocalIdentity() : std::string("0"));
}

// ---- NetworkViewID

NetworkViewID NetworkViewID_get_unassigned()
{
    // Returned by value as a whole struct, which relies on the size asserted at the top.
    return NetworkViewID::GetUnassignedViewID();
}

// In the INTERNAL_CALL functions ids arrive as pointers to the managed struct. They are
// dereferenced without a test, so the managed declaration has to pass them by reference and never
// as null.
MonoBoolean NetworkViewID_INTERNAL_CALL_Internal_IsMine(const NetworkViewID* id)
{
    NetworkManager* network = Manager();
    return Bool(network != nullptr && network->IsMine(*id));
}

// The owner goes out through the pointer, which is written with or without a manager, so the
// managed variable always ends up set.
void NetworkViewID_INTERNAL_CALL_Internal_GetOwner(const NetworkViewID* id, int* player)
{
    NetworkManager* network = Manager();
    *player = network != nullptr ? network->GetOwner(*id) : -1;
}

MonoString* NetworkViewID_INTERNAL_CALL_Internal_GetString(const NetworkViewID* id)
{
    return NetworkTextToScripting(id->ToString());
}

MonoBoolean NetworkViewID_INTERNAL_CALL_Internal_Compare(const NetworkViewID* a, const NetworkViewID* b)
{
    // Compares the values, not the pointers, and works without a manager.
    return Bool(*a == *b);
}

// ---- Network: connection and players

int Network_InitializeServer(int connections, int listenPort, ScriptingBool useNat)
{
    NetworkManager* network = Manager();
    // Without a manager the script gets the same code as for a kit that could not start, so it has
    // one failure path to handle.
    return network != nullptr ? network->InitializeServer(connections, listenPort, ScriptingBoolToBool(useNat)) : kNetworkKitStartFailed;
}

int Network_Internal_InitializeServerDeprecated(int connections, int listenPort)
{
    NetworkManager* network = Manager();
    // The older form has no NAT argument, so it starts the server with NAT off and otherwise
    // behaves like the call above.
    return network != nullptr ? network->InitializeServer(connections, listenPort, false) : kNetworkKitStartFailed;
}

void Network_InitializeSecurity()
{
    // The pattern of the actions and setters here: the pointer lives only inside the if, and
    // without a manager the call does nothing and reports nothing.
    if (NetworkManager* network = Manager())
        network->InitializeSecurity();
}

int Network_Internal_ConnectToSingleIP(MonoString* ip, int remotePort, int localPort, MonoString* password)
{
    NetworkManager* network = Manager();
    // A null host or password reaches the manager as an empty string, as the conversion never
    // yields a null.
    return network != nullptr ? network->Connect(NetworkTextFromScripting(ip), remotePort, localPort, NetworkTextFromScripting(password)) : kNetworkKitStartFailed;
}

int Network_Internal_ConnectToIPs(MonoArray* ips, int remotePort, int localPort, MonoString* password)
{
    std::vector<std::string> hosts;
    // A null array counts as an empty list.
    const size_t count = ips != nullptr ? mono_array_length(ips) : 0;
    // Null elements become empty strings and keep their place, so the list has as many hosts as
    // the array has elements. The element macro does not check bounds; the loop limit does that.
    for (size_t i = 0; i < count; ++i)
        hosts.push_back(NetworkTextFromScripting(mono_array_get(ips, MonoString*, i)));
    NetworkManager* network = Manager();
    // Even without a manager an empty list keeps its own error code, so a script can tell a wrong
    // argument from a network that cannot start. With a manager, the empty list is passed on for
    // Connect to answer.
    if (network == nullptr)
        return hosts.empty() ? kNetworkEmptyHostList : kNetworkKitStartFailed;
    return network->Connect(hosts, remotePort, localPort, NetworkTextFromScripting(password));
}

// The text as an unsigned 64-bit decimal number, as far as it has digits (null gives 0).
uint64_t ParseGuid(const std::string& text)
{
    // Reading stops at the first character that is not a digit: "12a7" gives 12, and "abc" or "
    // 42" gives 0. There is no failure result, so 0 can mean a real zero or no number. Beyond 64
    // bits the value wraps: 18446744073709551616 gives 0.
    uint64_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + uint64_t(c - '0');
    }
    return value;
}

int Network_Internal_ConnectToGuid(MonoString* guid, MonoString* password)
{
    NetworkManager* network = Manager();
    // Parsing and printing again normalizes the text, so the manager receives plain decimal
    // digits: "0042" becomes "42", and a null or empty guid becomes "0".
    const uint64_t identity = ParseGuid(NetworkTextFromScripting(guid));
    return network != nullptr ? network->ConnectToIdentity(std::to_string(identity), NetworkTextFromScripting(password)) : kNetworkKitStartFailed;
}

void Network_Disconnect(int timeout)
{
    // The second argument is fixed at true; scripts choose the timeout only.
    if (NetworkManager* network = Manager())
        network->Disconnect(timeout, true);
}

void Network_CloseConnection(int player, ScriptingBool sendNotification)
{
    if (NetworkManager* network = Manager())
        network->CloseConnection(player, ScriptingBoolToBool(sendNotification));
}

// Always an array, empty without players.
MonoArray* Network_get_connections()
{
    NetworkManager* network = Manager();
    const std::vector<int> players = network != nullptr ? network->GetConnections() : std::vector<int>();
    // The ids are plain ints, but the array has to be of the managed NetworkPlayer type, so the
    // element class is looked up first.
    ScriptingClassPtr klass = EngineValueClass(GetCommonScriptingClasses().networkPlayer, "NetworkPlayer");
    // Each int is taken as the whole content of one NetworkPlayer. This holds only while the
    // managed struct is a single 32-bit integer; another field there would need another element
    // size and source layout here.
    return CreateValueArray(klass, players.data(), players.size(), sizeof(int32_t));
}

int Network_Internal_GetPlayer()
{
    // Shares the NetworkPlayer query, so both classes report the same index, -1 without a manager
    // included.
    return NetworkPlayer_Internal_GetPlayerIndex();
}

// The one place that reads the connection state for the three getters below, so they agree on the
// answer when there is no manager: disconnected.
int PeerType()
{
    NetworkManager* network = Manager();
    return network != nullptr ? network->GetPeerType() : kDisconnected;
}

MonoBoolean Network_get_isClient()
{
    // An exact comparison, so any state other than client, such as disconnected, gives false; not
    // being a client does not mean being a server.
    return Bool(PeerType() == kClient);
}

MonoBoolean Network_get_isServer()
{
    return Bool(PeerType() == kServer);
}

int Network_get_peerType()
{
    return PeerType();
}

MonoString* Network_get_incomingPassword()
{
    NetworkManager* network = Manager();
    return NetworkTextToScripting(network != nullptr ? network->GetIncomingPassword() : std::string());
}

void Network_set_incomingPassword(MonoString* password)
{
    // A null password is stored as an empty one.
    if (NetworkManager* network = Manager())
        network->SetIncomingPassword(NetworkTextFromScripting(password));
}

int Network_get_maxConnections()
{
    NetworkManager* network = Manager();
    // Without a manager the limit reads as 0.
    return network != nullptr ? network->GetMaxConnections() : 0;
}

void Network_set_maxConnections(int connections)
{
    if (NetworkManager* network = Manager())
        network->SetMaxConnections(connections);
}

MonoBoolean Network_HavePublicAddress()
{
    // Asks the network utilities and not the manager, so it gives an answer even when there is no
    // manager.
    return Bool(HasPublicAddress());
}

// The time is a double handed back through the pointer, which is written in both cases; without a
// manager it is 0.0.
void Network_Internal_GetTime(double* time)
{
    NetworkManager* network = Manager();
    *time = network != nullptr ? network->GetTime() : 0.0;
}

// The kit keeps one round-trip time per connection, smoothed over the recent pings: both the
// last and the average read it.
int Network_GetLastPing(int player)
{
    NetworkManager* network = Manager();
    // -1 cannot be mistaken for a measured time, while 0 could be.
    return network != nullptr ? network->GetLastPing(player) : -1;
}

int Network_GetAveragePing(int player)
{
    return Network_GetLastPing(player);
}

// ---- Network: objects, view ids, the call buffer and groups

void Network_Internal_AllocateViewID(NetworkViewID* out)
{
    // The new id is copied into the caller's struct. Without a manager the caller gets the
    // unassigned id, so it never reads leftover memory as an id.
    NetworkManager* network = Manager();
    *out = network != nullptr ? network->AllocateViewID() : NetworkViewID::GetUnassignedViewID();
}

MonoObject* Network_INTERNAL_CALL_Instantiate(MonoObject* prefab, const Vector3f* position, const Quaternionf* rotation, int group)
{
    // Goes from the managed prefab to its native object; with none behind it, nothing is created
    // and the script gets null.
    Object* native = ScriptingObjectToObjectChecked(prefab);
    if (native == nullptr)
        return nullptr;
    NetworkManager* network = Manager();
    // Position and rotation are pointers to managed structs and are read only when there is a
    // manager to use them.
    Object* created = network != nullptr ? network->Instantiate(*native, *position, *rotation, group) : nullptr;
    // Instantiate may give no object, so the result is tested before its managed counterpart is
    // fetched.
    return created != nullptr ? ScriptingObjectOfObject(created) : nullptr;
}

void Network_INTERNAL_CALL_Destroy(const NetworkViewID* id)
{
    // Destroys by view id; the id is read only when a manager exists.
    if (NetworkManager* network = Manager())
        network->DestroyViewID(*id);
}

void Network_DestroyPlayerObjects(int player)
{
    if (NetworkManager* network = Manager())
        network->DestroyPlayerObjects(player);
}

void Network_INTERNAL_CALL_Internal_RemoveRPCs(int player, const NetworkViewID* id, uint32_t groupMask)
{
    // The mask stays an unsigned 32-bit value all the way, so its top bit survives; passing it
    // through a signed type would change how it compares and shifts.
    if (NetworkManager* network = Manager())
        network->RemoveRPCs(player, *id, groupMask);
}

void Network_SetLevelPrefix(int prefix)
{
    if (NetworkManager* network = Manager())
        network->SetLevelPrefix(prefix);
}

void Network_SetReceivingEnabled(int player, int group, ScriptingBool enabled)
{
    // Player comes before group. Both are plain ints, so swapping them would compile without a
    // warning.
    if (NetworkManager* network = Manager())
        network->SetReceivingEnabled(player, group, ScriptingBoolToBool(enabled));
}

void Network_Internal_SetSendingGlobal(int group, ScriptingBool enabled)
{
    // The overload with two arguments sets the group without naming a player.
    if (NetworkManager* network = Manager())
        network->SetSendingEnabled(group, ScriptingBoolToBool(enabled));
}

void Network_Internal_SetSendingSpecific(int player, int group, ScriptingBool enabled)
{
    // The overload with three arguments limits the change to one player. The number of arguments
    // alone selects between the two, so dropping one by mistake is an error of meaning the
    // compiler may not catch.
    if (NetworkManager* network = Manager())
        network->SetSendingEnabled(player, group, ScriptingBoolToBool(enabled));
}

int Network_get_minimumAllocatableViewIDs()
{
    NetworkManager* network = Manager();
    // Without a manager the minimum reads as 0, and setting it below has no effect.
    return network != nullptr ? network->GetMinimumAllocatableViewIDs() : 0;
}

void Network_set_minimumAllocatableViewIDs(int count)
{
    if (NetworkManager* network = Manager())
        network->SetMinimumAllocatableViewIDs(count);
}

// ---- Network: settings kept by the manager

int Network_get_logLevel()
{
    NetworkManager* network = Manager();
    // The managed log level is the manager's debug level under another name; both directions pass
    // the integer through unchanged.
    return network != nullptr ? network->GetDebugLevel() : 0;
}

void Network_set_logLevel(int level)
{
    if (NetworkManager* network = Manager())
        network->SetDebugLevel(level);
}

float Network_get_sendRate()
{
    NetworkManager* network = Manager();
    // A rate of 0 comes back without a manager, so a script that divides by the rate has to expect
    // it.
    return network != nullptr ? network->GetSendRate() : 0.0f;
}

void Network_set_sendRate(float rate)
{
    if (NetworkManager* network = Manager())
        network->SetSendRate(rate);
}

MonoBoolean Network_get_isMessageQueueRunning()
{
    NetworkManager* network = Manager();
    // The && stops at a null manager, so the queue then reads as not running.
    return Bool(network != nullptr && network->GetMessageQueueRunning());
}

void Network_set_isMessageQueueRunning(ScriptingBool running)
{
    if (NetworkManager* network = Manager())
        network->SetMessageQueueRunning(ScriptingBoolToBool(running));
}

MonoBoolean Network_get_useNat()
{
    NetworkManager* network = Manager();
    return Bool(network != nullptr && network->GetUseNat());
}

void Network_set_useNat(ScriptingBool use)
{
    if (NetworkManager* network = Manager())
        network->SetUseNat(ScriptingBoolToBool(use));
}

// The helper services' endpoints, kept by the manager. No default endpoint is built in: an
// address never set reads as unassigned. A text that names no address changes nothing.
struct Endpoint
{
    // Pointers to a getter and setter of the manager. One such pair per service lets the four
    // helpers below serve all three services without repeated code.
    const NetworkKit::SystemAddress& (NetworkManager::*get)() const;
    void (NetworkManager::*set)(const NetworkKit::SystemAddress&);
};
// The pairs name member functions and hold no manager, so they can be constants built before one
// exists; each helper applies them to the current manager.
const Endpoint kFacilitator = { &NetworkManager::GetFacilitatorAddress, &NetworkManager::SetFacilitatorAddress };
const Endpoint kConnectionTester = { &NetworkManager::GetConnectionTesterAddress, &NetworkManager::SetConnectionTesterAddress };
const Endpoint kProxy = { &NetworkManager::GetProxyAddress, &NetworkManager::SetProxyAddress };

MonoString* EndpointText(const Endpoint& endpoint, bool withPort)
{
    NetworkManager* network = Manager();
    // Without a manager this goes through the same text conversion as an address never set, so
    // scripts see one word for both cases.
    return NetworkTextToScripting(NetworkAddressToText(network != nullptr ? (network->*endpoint.get)() : NetworkKit::kUnassignedAddress, withPort));
}

void SetEndpointText(const Endpoint& endpoint, MonoString* text)
{
    NetworkManager* network = Manager();
    if (network == nullptr)
        return;
    NetworkKit::SystemAddress address = (network->*endpoint.get)();
    // The setter runs only after a successful parse. A null text arrives as an empty one, which
    // the parser refuses, so it cannot clear an endpoint.
    if (ParseNetworkAddressText(NetworkTextFromScripting(text).c_str(), address))
        (network->*endpoint.set)(address);
}

int EndpointPort(const Endpoint& endpoint)
{
    NetworkManager* network = Manager();
    // The stored port is given even while the host is unset.
    return network != nullptr ? (network->*endpoint.get)().port : 0;
}

// The low 16 bits of the value; the address stays.
void SetEndpointPort(const Endpoint& endpoint, int port)
{
    NetworkManager* network = Manager();
    if (network == nullptr)
        return;
    // The getter gives a const reference, so the change is made on a copy and written back through
    // the setter.
    NetworkKit::SystemAddress address = (network->*endpoint.get)();
    // The cast keeps the value modulo 65536: 70000 becomes 4464 and -1 becomes 65535. A port
    // inside a text is treated differently, as there anything above 65535 is refused.
    address.port = uint16_t(port);
    (network->*endpoint.set)(address);
}

// The facilitator's text includes the port, while the tester's and the proxy's texts below leave
// it out. Scripts can see this difference, so the flags are not interchangeable.
MonoString* Network_get_natFacilitatorIP() { return EndpointText(kFacilitator, true); }
void Network_set_natFacilitatorIP(MonoString* text) { SetEndpointText(kFacilitator, text); }
int Network_get_natFacilitatorPort() { return EndpointPort(kFacilitator); }
void Network_set_natFacilitatorPort(int port) { SetEndpointPort(kFacilitator, port); }
MonoString* Network_get_connectionTesterIP() { return EndpointText(kConnectionTester, false); }
void Network_set_connectionTesterIP(MonoString* text) { SetEndpointText(kConnectionTester, text); }
int Network_get_connectionTesterPort() { return EndpointPort(kConnectionTester); }
void Network_set_connectionTesterPort(int port) { SetEndpointPort(kConnectionTester, port); }
MonoString* Network_get_proxyIP() { return EndpointText(kProxy, false); }
void Network_set_proxyIP(MonoString* text) { SetEndpointText(kProxy, text); }
int Network_get_proxyPort() { return EndpointPort(kProxy); }
// A port may be set before the address: the host stays unset, and a later text without a port
// keeps this one.
void Network_set_proxyPort(int port) { SetEndpointPort(kProxy, port); }

MonoBoolean Network_get_useProxy()
{
    NetworkManager* network = Manager();
    // Reads as off without a manager.
    return Bool(network != nullptr && network->GetUseProxy());
}

void Network_set_useProxy(ScriptingBool use)
{
    if (NetworkManager* network = Manager())
        network->SetUseProxy(ScriptingBoolToBool(use));
}

MonoString* Network_get_proxyPassword()
{
    NetworkManager* network = Manager();
    // Gives the stored password back to the script as plain text.
    return NetworkTextToScripting(network != nullptr ? network->GetProxyPassword() : std::string());
}

void Network_set_proxyPassword(MonoString* password)
{
    if (NetworkManager* network = Manager())
        network->SetProxyPassword(NetworkTextFromScripting(password));
}

int Network_TestConnection(ScriptingBool forceTest)
{
    NetworkManager* network = Manager();
    // The first argument tells the two tests apart, false here and true for the NAT form below.
    // Without a manager both give -2, not the -1 used by the player and ping queries.
    return network != nullptr ? network->TestConnection(false, ScriptingBoolToBool(forceTest)) : -2;
}

int Network_TestConnectionNAT(ScriptingBool forceTest)
{
    NetworkManager* network = Manager();
    return network != nullptr ? network->TestConnection(true, ScriptingBoolToBool(forceTest)) : -2;
}

MonoObject* NetworkMessageInfo_NullNetworkView()
{
    // Always null, whatever the state of the network; the managed side has to accept a null view.
    return nullptr;
}

bool RegisterNetworkBindings()
{
    // Each name has to match the managed namespace, class and method exactly. The functions are
    // stored as untyped pointers, so the compiler cannot compare their signatures with the managed
    // declarations: changing a parameter here means changing it there too. Being static, the
    // entries stay valid after this function returns.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.NetworkPlayer::Internal_GetIPAddress", (const void*)&NetworkPlayer_Internal_GetIPAddress },
        { "KestoEngine.NetworkPlayer::Internal_GetPort", (const void*)&NetworkPlayer_Internal_GetPort },
        { "KestoEngine.NetworkPlayer::Internal_GetGUID", (const void*)&NetworkPlayer_Internal_GetGUID },
        { "KestoEngine.NetworkPlayer::Internal_GetExternalIP", (const void*)&NetworkPlayer_Internal_GetExternalIP },
        { "KestoEngine.NetworkPlayer::Internal_GetExternalPort", (const void*)&NetworkPlayer_Internal_GetExternalPort },
        { "KestoEngine.NetworkPlayer::Internal_GetLocalIP", (const void*)&NetworkPlayer_Internal_GetLocalIP },
        { "KestoEngine.NetworkPlayer::Internal_GetLocalPort", (const void*)&NetworkPlayer_Internal_GetLocalPort },
        { "KestoEngine.NetworkPlayer::Internal_GetPlayerIndex", (const void*)&NetworkPlayer_Internal_GetPlayerIndex },
        { "KestoEngine.NetworkPlayer::Internal_GetLocalGUID", (const void*)&NetworkPlayer_Internal_GetLocalGUID },
        { "KestoEngine.NetworkViewID::get_unassigned", (const void*)&NetworkViewID_get_unassigned },
        { "KestoEngine.NetworkViewID::INTERNAL_CALL_Internal_IsMine", (const void*)&NetworkViewID_INTERNAL_CALL_Internal_IsMine },
        { "KestoEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner", (const void*)&NetworkViewID_INTERNAL_CALL_Internal_GetOwner },
        { "KestoEngine.NetworkViewID::INTERNAL_CALL_Internal_GetString", (const void*)&NetworkViewID_INTERNAL_CALL_Internal_GetString },
        { "KestoEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare", (const void*)&NetworkViewID_INTERNAL_CALL_Internal_Compare },
        { "KestoEngine.Network::InitializeServer", (const void*)&Network_InitializeServer },
        { "KestoEngine.Network::Internal_InitializeServerDeprecated", (const void*)&Network_Internal_InitializeServerDeprecated },
        { "KestoEngine.Network::InitializeSecurity", (const void*)&Network_InitializeSecurity },
        { "KestoEngine.Network::Internal_ConnectToSingleIP", (const void*)&Network_Internal_ConnectToSingleIP },
        { "KestoEngine.Network::Internal_ConnectToIPs", (const void*)&Network_Internal_ConnectToIPs },
        { "KestoEngine.Network::Internal_ConnectToGuid", (const void*)&Network_Internal_ConnectToGuid },
        { "KestoEngine.Network::Disconnect", (const void*)&Network_Disconnect },
        { "KestoEngine.Network::CloseConnection", (const void*)&Network_CloseConnection },
        { "KestoEngine.Network::get_connections", (const void*)&Network_get_connections },
        { "KestoEngine.Network::Internal_GetPlayer", (const void*)&Network_Internal_GetPlayer },
        { "KestoEngine.Network::get_isClient", (const void*)&Network_get_isClient },
        { "KestoEngine.Network::get_isServer", (const void*)&Network_get_isServer },
        { "KestoEngine.Network::get_peerType", (const void*)&Network_get_peerType },
        { "KestoEngine.Network::get_incomingPassword", (const void*)&Network_get_incomingPassword },
        { "KestoEngine.Network::set_incomingPassword", (const void*)&Network_set_incomingPassword },
        { "KestoEngine.Network::get_maxConnections", (const void*)&Network_get_maxConnections },
        { "KestoEngine.Network::set_maxConnections", (const void*)&Network_set_maxConnections },
        { "KestoEngine.Network::HavePublicAddress", (const void*)&Network_HavePublicAddress },
        { "KestoEngine.Network::Internal_GetTime", (const void*)&Network_Internal_GetTime },
        { "KestoEngine.Network::GetLastPing", (const void*)&Network_GetLastPing },
        { "KestoEngine.Network::GetAveragePing", (const void*)&Network_GetAveragePing },
        { "KestoEngine.Network::Internal_AllocateViewID", (const void*)&Network_Internal_AllocateViewID },
        { "KestoEngine.Network::INTERNAL_CALL_Instantiate", (const void*)&Network_INTERNAL_CALL_Instantiate },
        { "KestoEngine.Network::INTERNAL_CALL_Destroy", (const void*)&Network_INTERNAL_CALL_Destroy },
        { "KestoEngine.Network::DestroyPlayerObjects", (const void*)&Network_DestroyPlayerObjects },
        { "KestoEngine.Network::INTERNAL_CALL_Internal_RemoveRPCs", (const void*)&Network_INTERNAL_CALL_Internal_RemoveRPCs },
        { "KestoEngine.Network::SetLevelPrefix", (const void*)&Network_SetLevelPrefix },
        { "KestoEngine.Network::SetReceivingEnabled", (const void*)&Network_SetReceivingEnabled },
        { "KestoEngine.Network::Internal_SetSendingGlobal", (const void*)&Network_Internal_SetSendingGlobal },
        { "KestoEngine.Network::Internal_SetSendingSpecific", (const void*)&Network_Internal_SetSendingSpecific },
        { "KestoEngine.Network::get_minimumAllocatableViewIDs", (const void*)&Network_get_minimumAllocatableViewIDs },
        { "KestoEngine.Network::set_minimumAllocatableViewIDs", (const void*)&Network_set_minimumAllocatableViewIDs },
        { "KestoEngine.Network::get_logLevel", (const void*)&Network_get_logLevel },
        { "KestoEngine.Network::set_logLevel", (const void*)&Network_set_logLevel },
        { "KestoEngine.Network::get_sendRate", (const void*)&Network_get_sendRate },
        { "KestoEngine.Network::set_sendRate", (const void*)&Network_set_sendRate },
        { "KestoEngine.Network::get_isMessageQueueRunning", (const void*)&Network_get_isMessageQueueRunning },
        { "KestoEngine.Network::set_isMessageQueueRunning", (const void*)&Network_set_isMessageQueueRunning },
        { "KestoEngine.Network::get_useNat", (const void*)&Network_get_useNat },
        { "KestoEngine.Network::set_useNat", (const void*)&Network_set_useNat },
        { "KestoEngine.Network::get_natFacilitatorIP", (const void*)&Network_get_natFacilitatorIP },
        { "KestoEngine.Network::set_natFacilitatorIP", (const void*)&Network_set_natFacilitatorIP },
        { "KestoEngine.Network::get_natFacilitatorPort", (const void*)&Network_get_natFacilitatorPort },
        { "KestoEngine.Network::set_natFacilitatorPort", (const void*)&Network_set_natFacilitatorPort },
        { "KestoEngine.Network::get_connectionTesterIP", (const void*)&Network_get_connectionTesterIP },
        { "KestoEngine.Network::set_connectionTesterIP", (const void*)&Network_set_connectionTesterIP },
        { "KestoEngine.Network::get_connectionTesterPort", (const void*)&Network_get_connectionTesterPort },
        { "KestoEngine.Network::set_connectionTesterPort", (const void*)&Network_set_connectionTesterPort },
        { "KestoEngine.Network::get_proxyIP", (const void*)&Network_get_proxyIP },
        { "KestoEngine.Network::set_proxyIP", (const void*)&Network_set_proxyIP },
        { "KestoEngine.Network::get_proxyPort", (const void*)&Network_get_proxyPort },
        { "KestoEngine.Network::set_proxyPort", (const void*)&Network_set_proxyPort },
        { "KestoEngine.Network::get_useProxy", (const void*)&Network_get_useProxy },
        { "KestoEngine.Network::set_useProxy", (const void*)&Network_set_useProxy },
        { "KestoEngine.Network::get_proxyPassword", (const void*)&Network_get_proxyPassword },
        { "KestoEngine.Network::set_proxyPassword", (const void*)&Network_set_proxyPassword },
        { "KestoEngine.Network::TestConnection", (const void*)&Network_TestConnection },
        { "KestoEngine.Network::TestConnectionNAT", (const void*)&Network_TestConnectionNAT },
        { "KestoEngine.NetworkMessageInfo::NullNetworkView", (const void*)&NetworkMessageInfo_NullNetworkView },
    };
    // The count comes from the array itself, so a new row needs no other change here.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddNetworkBindingsRegistration()
{
    // Lives across calls, so a repeated call adds nothing and the table is not queued twice.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        // Hands over the function without calling it; the table is registered when the queued
        // registrations are run.
        AddInternalCallRegistration(RegisterNetworkBindings);
    }
}
