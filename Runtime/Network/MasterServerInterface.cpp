/*
 * Keeps a running game server listed at a master server and fetches the hosts of a game type for
 * players. Registration travels over the network manager's game peer, while list requests use a
 * peer this class owns. Neither waits for a connection: the wish is stored, a connection attempt
 * starts, and ProcessMessage carries on when the acceptance arrives. NetworkUpdate, run regularly,
 * resends changed host data, shuts down the idle own peer and feeds its packets to ProcessMessage.
 * The address and the game type are shared by both directions.
 */
#include "Runtime/Network/MasterServerInterface.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkProtocol.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/LogAssert.h"

using NetworkKit::BitStream;
using NetworkKit::Packet;
using NetworkKit::SystemAddress;
using NetworkKit::TableCell;

namespace
{
    const uint16_t kMasterServerPort = 23466;
    const int kDefaultUpdateRate = 10;
    const int kIdleShutdownSeconds = 20;
    const int kRegistrationDebounceSeconds = 2;
    const uint8_t kRequestPrefix[3] = { 2, 0, 0 };
    // These three arrive as the first byte of a packet, beside the kit's own message numbers;
    // ProcessMessage skips that byte before it reads their contents.
    const uint8_t kIDHostRowIdentifier = 200;
    const uint8_t kIDRedirect = 201;
    const uint8_t kIDMasterServerText = 202;
    // The first four columns of an answer belong to the master server.
    enum { kColumnNat = 4, kColumnGameName, kColumnConnected, kColumnLimit, kColumnPassword, kColumnIP, kColumnPort, kColumnComment,
        // From kColumnNat to kColumnComment the order is that of the cells RefreshHostCells
        // builds, shifted by four: its cell 0 is column 4 here, its cell 7 column 11. The guid in
        // column 12 is not among the cells the host sends, yet ReadHostRows requires it.
        kColumnGuid, kColumnCount };

    // Whole seconds, as the cast drops the fraction; the intervals compared against it are whole
    // seconds too.
    double SystemWallClock()
    {
        using namespace std::chrono;
        return double(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
    }

    // Flags and counts both travel as doubles, a flag as 0 or 1.
    TableCell Number(const char* column, double value)
    {
        TableCell cell;
        cell.column = column;
        cell.type = NetworkKit::kCellNumber;
        cell.present = true;
        cell.number = value;
        return cell;
    }

    TableCell Text(const char* column, const std::string& value)
    {
        TableCell cell;
        cell.column = column;
        cell.type = NetworkKit::kCellText;
        cell.present = true;
        cell.text = value;
        return cell;
    }

    // Gives null for a row that is too short, for an absent cell and for a cell of another type,
    // so callers handle these alike. A negative column turns into a huge size_t and also gives
    // null.
    const TableCell* CellOf(const NetworkKit::TableRow& row, int column, uint8_t type)
    {
        if (size_t(column) >= row.cells.size() || !row.cells[size_t(column)].present || row.cells[size_t(column)].type != type)
            return nullptr;
        return &row.cells[size_t(column)];
    }

    int NumberOf(const NetworkKit::TableRow& row, int column)
    {
        const TableCell* cell = CellOf(row, column, NetworkKit::kCellNumber);
        // Converting a double outside the int range is undefined in C++, so such values, and NaN,
        // which fails both comparisons, give 0 like a missing cell. A fraction is cut off: 4.9
        // gives 4.
        return cell != nullptr && cell->number > -2147483648.0 && cell->number < 2147483648.0 ? int(cell->number) : 0;
    }
}

// Works on a parsed table alone, without touching the interface, so it can be tested directly. The
// game type is copied into each host from the argument, not read from the row.
std::vector<HostData> ReadHostRows(const NetworkKit::Table& table, const std::string& gameType)
{
    std::vector<HostData> hosts;
    for (const NetworkKit::TableRow& row : table.rows)
    {
        const TableCell* name = CellOf(row, kColumnGameName, NetworkKit::kCellText);
        const TableCell* ip = CellOf(row, kColumnIP, NetworkKit::kCellBytes);
        const TableCell* guid = CellOf(row, kColumnGuid, NetworkKit::kCellText);
        const int port = NumberOf(row, kColumnPort);
        // Name, address bytes, guid and a nonzero port are required; a missing or out-of-range
        // port also counts as 0. The remaining columns are optional: missing numbers become 0 and
        // a missing comment stays empty.
        if (name == nullptr || ip == nullptr || ip->bytes.empty() || port == 0 || guid == nullptr)
        {
            LogString("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.gameType = gameType;
        host.useNat = NumberOf(row, kColumnNat);
        host.gameName = name->text;
        host.connectedPlayers = NumberOf(row, kColumnConnected);
        host.playerLimit = NumberOf(row, kColumnLimit);
        host.passwordProtected = NumberOf(row, kColumnPassword) != 0;
        host.port = port;
        if (const TableCell* comment = CellOf(row, kColumnComment, NetworkKit::kCellText))
            host.comment = comment->text;
        host.guid = guid->text;
        // The cell is a run of fixed-size entries. A length that is no multiple of the entry size,
        // such as 20 bytes in the tests, costs the host its addresses only; it is still listed,
        // with an empty IP vector.
        if (ip->bytes.size() % kIPLength != 0)
        {
            char text[128];
            snprintf(text, sizeof(text), "Malformed data inside IP information packet. Size was %f", double(ip->bytes.size()));
            LogString(text);
        }
        else
            for (size_t at = 0; at < ip->bytes.size() && ip->bytes[at] != 0; at += kIPLength)
            {
                // An entry starting with a zero byte ends the list, so entries behind it are not
                // read.
                const char* entry = reinterpret_cast<const char*>(ip->bytes.data() + at);
                // An entry may fill its whole width without a terminating zero; strnlen keeps the
                // read inside it.
                host.IP.push_back(std::string(entry, strnlen(entry, kIPLength)));
            }
        hosts.push_back(host);
    }
    return hosts;
}

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Peer(NetworkKit::Peer::Create()), m_WallClock(&SystemWallClock)
{
    ResetState();
    // Must follow ResetState, which sets this time to 0.
    m_LastQuery = Now();
}

// Only the own peer is destroyed here; the game peer is fetched from the network manager whenever
// it is needed and is not owned.
MasterServerInterface::~MasterServerInterface()
{
    NetworkKit::Peer::Destroy(m_Peer);
}

// Shared by the constructor and the application's quit. The own peer and the clock are left alone,
// so an injected clock survives. A row identifier of -1 stands for no row, and a last update of 0
// for none sent, which switches the debounce off.
void MasterServerInterface::ResetState()
{
    m_Address = SystemAddress();
    m_Address.port = kMasterServerPort;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Connecting = false;
    m_ListPending = false;
    m_Registered = false;
    m_RowID = -1;
    m_LastUpdate = 0;
    m_LastQuery = 0;
    m_UpdateRate = kDefaultUpdateRate;
    m_DedicatedServer = false;
    m_Cells.clear();
    m_HostList.clear();
}

void MasterServerInterface::SetAddress(const std::string& address)
{
    // A dotted address is tried first, so a name lookup happens only for text that is not one. The
    // current port is passed along and kept, which lets SetAddress and SetPort be called in either
    // order.
    if (!SystemAddress::FromDotted(address.c_str(), m_Address.port, m_Address) && !NetworkKit::ResolveHost(address.c_str(), m_Address.port, m_Address))
        ErrorString("Cannot resolve master server address, you must be connected to the internet before using it or set the address to something accessible to you.");
}

bool MasterServerInterface::ResolveAddress()
{
    ResolveDefaultAddress(m_Address, "", kMasterServerPort,
        "Cannot resolve master server address, you must be connected to the internet before using it or set the address to something accessible to you.");
    // A zero binary address means still unresolved; callers stop there rather than connect.
    return m_Address.binaryAddress != 0;
}

// Answers true only when the game peer is already connected to the master server. Otherwise it
// starts at most one attempt and answers false; the caller gives up for now, and the acceptance in
// ProcessMessage calls RegisterHost again.
bool MasterServerInterface::CheckConnectionForRegistration()
{
    NetworkManager* network = GetNetworkManagerPtr();
    NetworkKit::Peer* game = network != nullptr ? network->GetPeer() : nullptr;
    if (game == nullptr || !ResolveAddress())
        return false;
    if (game->IsActive() && game->IsConnected(m_Address))
        return true;
    // An attempt is under way; a second Connect would duplicate it.
    if (m_Connecting)
        return false;
    if (!game->Connect(m_Address.ToString(false).c_str(), m_Address.port, "", 0, 12, 500))
    {
        LogString("Internal error while attempting to connect to master server\n");
        // m_Connecting is still false here, so the next call may try again.
        SendToEveryone(kOnFailedToConnectToMasterServer, kNetworkNoHostAnswered);
        return false;
    }
    if (network != nullptr)
        network->InfoLog("Attempting to connect to master server at " + m_Address.ToString(false) + ":" + std::to_string(m_Address.port));
    m_Connecting = true;
    return false;
}

// Rebuilds the cells from the network manager's present state and answers whether they differ from
// the stored ones. The order of the pushes matters: the column enum and the log text in
// RegisterHost both rely on it.
bool MasterServerInterface::RefreshHostCells(const std::string& gameName, const std::string& comment)
{
    NetworkManager* network = GetNetworkManagerPtr();
    char ips[kMaxIPs][kIPLength] = {};
    const int count = GetIPs(ips);
    if (count == 0)
        LogString("Could not retrieve internal IP address. Host registration failed.");
    std::vector<TableCell> cells;
    // A server that is not dedicated counts its own player in both numbers. With a maximum of 4
    // connections and nobody joined, it reports 1 connected player and a limit of 5.
    const int extra = m_DedicatedServer ? 0 : 1;
    cells.push_back(Number("NAT", network != nullptr && network->GetUseNat() ? 1 : 0));
    cells.push_back(Text("Game name", gameName));
    cells.push_back(Number("Connected players", double((network != nullptr ? int(network->GetConnections().size()) : 0) + extra)));
    cells.push_back(Number("Player limit", double((network != nullptr ? network->GetMaxConnections() : 0) + extra)));
    cells.push_back(Number("Password protected", network != nullptr && network->HasIncomingPassword() ? 1 : 0));
    TableCell address;
    address.column = "IP address";
    address.type = NetworkKit::kCellBytes;
    address.present = true;
    address.bytes.assign(reinterpret_cast<const uint8_t*>(ips), reinterpret_cast<const uint8_t*>(ips) + size_t(count) * kIPLength);
    cells.push_back(address);
    cells.push_back(Number("Port", network != nullptr ? network->GetLocalPort() : 0));
    cells.push_back(Text("Comment", comment));
    // Equal cells mean there is nothing to send. Clearing m_Cells beforehand therefore forces the
    // next update out, which the lost-connection and redirect cases use.
    if (cells == m_Cells)
        return false;
    m_Cells = cells;
    return true;
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment)
{
    // Dropped without an event while connecting or too soon after the last send, be it a
    // registration or an update. After a send at second 100, a call at 101 is dropped and one at
    // 102 goes through.
    if (m_Connecting || (m_LastUpdate != 0 && Now() - m_LastUpdate < kRegistrationDebounceSeconds))
        return;
    NetworkManager* network = GetNetworkManagerPtr();
    if (gameType.empty())
    {
        LogString("Empty game type given during host registration, aborting");
        SendToEveryone(kOnMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        LogString("Empty game name given during host registration, aborting");
        SendToEveryone(kOnMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    if (network == nullptr || network->GetPeer() == nullptr || !network->GetPeer()->IsActive())
    {
        ErrorString("It's not possible to register a host until it is running.");
        SendToEveryone(kOnMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    // Stored before the connection check, because the acceptance handler repeats the registration
    // from these members.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    // SendHostUpdate and UnregisterHost use this attachment and do not attach themselves.
    m_RegistrationClient.Attach(network->GetPeer());
    if (!CheckConnectionForRegistration())
        return;
    // The answer is ignored on purpose of this path: an explicit registration is sent even when
    // its cells are unchanged.
    RefreshHostCells(gameName, comment);
    m_LastUpdate = Now();
    m_RegistrationClient.UpdateRow(kRequestPrefix, m_GameType, "", 1, false, 0, m_Cells, m_Address);
    char text[1024];
    // The indices follow the order in RefreshHostCells: 0 NAT, 2 connected players, 3 player
    // limit, 4 password. Long names or comments are cut to fit the buffer.
    snprintf(text, sizeof(text), "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, %s, \"%s\"",
        m_Cells[0].number != 0 ? "" : "non-", m_GameName.c_str(), int(m_Cells[2].number), int(m_Cells[3].number),
        m_Cells[4].number != 0 ? "password protected" : "not password protected", m_Comment.c_str());
    network->DetailLog(text);
    m_Registered = true;
}

void MasterServerInterface::SendHostUpdate()
{
    NetworkManager* network = GetNetworkManagerPtr();
    // The connection is checked before the cells are refreshed. RefreshHostCells stores the new
    // cells, so refreshing without a connection would make a change look already sent and lose it.
    if (network == nullptr || !CheckConnectionForRegistration() || !RefreshHostCells(m_GameName, m_Comment))
        return;
    m_LastUpdate = Now();
    // The master server has not yet told the row's identifier, so the row cannot be addressed and
    // is sent as a new one.
    if (m_RowID == -1)
    {
        m_RegistrationClient.UpdateRow(kRequestPrefix, m_GameType, "", 1, false, 0, m_Cells, m_Address);
        network->InfoLog("Sent new host update to master server");
    }
    else
    {
        m_RegistrationClient.UpdateRow(kRequestPrefix, m_GameType, "", 1, true, uint32_t(m_RowID), m_Cells, m_Address);
        network->InfoLog("Sent host update to master server with identifier " + std::to_string(m_RowID));
    }
    m_Registered = true;
}

void MasterServerInterface::UnregisterHost()
{
    NetworkManager* network = GetNetworkManagerPtr();
    NetworkKit::Peer* game = network != nullptr ? network->GetPeer() : nullptr;
    // Removal needs the game type, the identifier and the attached client, so it comes before the
    // detaching and clearing below. Without a connection or a known row, only the local state is
    // cleared.
    if (game != nullptr && game->IsActive() && game->IsConnected(m_Address) && m_RowID != -1)
        m_RegistrationClient.RemoveRow(m_GameType, "", uint32_t(m_RowID), m_Address);
    if (network != nullptr && network->IsServer())
        m_RegistrationClient.Detach();
    m_RowID = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
    m_Cells.clear();
}

void MasterServerInterface::OnNetworkDisconnect()
{
    UnregisterHost();
    if (m_Peer != nullptr && m_Peer->IsActive())
        m_Peer->Shutdown(200);
    m_QueryClient.Detach();
}

// Uses the type stored by RequestHostList, since the query may go out only once the connection is
// accepted. The answer comes back later as kIDTableQueryReply.
void MasterServerInterface::SendQuery()
{
    m_QueryClient.QueryTable(kRequestPrefix, m_GameType, "", m_Address);
}

void MasterServerInterface::RequestHostList(const std::string& gameType)
{
    // Stamped before the checks, so even a repeated or refused request postpones the idle
    // shutdown.
    m_LastQuery = Now();
    // One request at a time: until the pending one is sent or fails, another is ignored, even for
    // a different game type.
    if (m_ListPending)
        return;
    if (gameType.empty())
    {
        LogString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    if (!ResolveAddress() || m_Peer == nullptr)
        return;
    if (m_Peer->IsActive() && m_Peer->IsConnected(m_Address))
    {
        SendQuery();
        return;
    }
    // The peer may still be running without a connection, for instance after a failed attempt;
    // then it is not started again.
    if (!m_Peer->IsActive() && !m_Peer->Startup(1, 30, 0))
    {
        SendToEveryone(kOnFailedToConnectToMasterServer, kNetworkKitStartFailed);
        return;
    }
    m_QueryClient.Attach(m_Peer);
    if (!m_Peer->Connect(m_Address.ToString(false).c_str(), m_Address.port, "", 0, 12, 500))
    {
        // With free slots left the failure is reported as an event; with the peer full it is only
        // logged.
        if (m_Peer->GetConnectionCount() < m_Peer->GetMaximumNumberOfPeers())
        {
            LogString("Internal error while attempting to connect to master server.");
            SendToEveryone(kOnFailedToConnectToMasterServer, kNetworkConnectFailed);
        }
        else
            LogString("Internal error while connecting to master server. Too many connected peers.");
        return;
    }
    // Set only after Connect succeeded, so the early returns above do not block later requests.
    // ProcessMessage clears it when the connection is accepted or fails.
    m_ListPending = true;
}

void MasterServerInterface::NetworkUpdate()
{
    if (m_Peer == nullptr)
        return;
    // Stands before the check of the own peer because updates go over the game peer, and a server
    // that never asks for a list never starts its own. With a rate of 10 and a send at 100, checks
    // begin at 111; unchanged cells send nothing and leave the time as it is. A rate of 0 or less
    // turns the updates off.
    if (m_UpdateRate > 0 && m_Registered && Now() - m_LastUpdate > m_UpdateRate && m_GameName.size() >= 2 && !m_Connecting)
        SendHostUpdate();
    if (!m_Peer->IsActive())
        return;
    // A list asked for and not yet sent is no idleness: its connection ends by its own attempts
    // (a long frame of the owner between the request and this update would otherwise shut the
    // peer down under it, and the request would stay pending for good).
    if (!m_Registered && !m_Connecting && !m_ListPending && Now() - m_LastQuery > kIdleShutdownSeconds)
    {
        // With a last request at second 100 the peer still runs at 120 and shuts down at 121.
        m_Peer->Shutdown(50);
        return;
    }
    while (std::unique_ptr<Packet> packet = m_Peer->Receive())
    {
        ProcessMessage(*packet);
        // A message can shut the peer down, as a redirect does, so this is checked before the next
        // Receive.
        if (!m_Peer->IsActive())
            break;
    }
    if (m_Peer->IsActive())
        m_Peer->Flush();
}

void MasterServerInterface::ReadHostList(const Packet& packet)
{
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    NetworkKit::Table table;
    // Cleared before parsing: a malformed answer leaves an empty list, not the previous one.
    m_HostList.clear();
    if (!NetworkKit::ReadTable(in, table))
    {
        LogString("Received malformed data in the host list from the master server\n");
        return;
    }
    m_HostList = ReadHostRows(table, m_GameType);
}

void MasterServerInterface::ProcessMessage(const Packet& packet)
{
    NetworkManager* network = GetNetworkManagerPtr();
    auto info = [network](const std::string& text) {
        if (network != nullptr)
            network->InfoLog(text);
    };
    // An empty packet has no first byte to read; -1 leads it to the default case.
    const int number = packet.length() > 0 ? packet.data()[0] : -1;
    const std::string from = packet.systemAddress.ToString();
    switch (number)
    {
    case NetworkKit::kIDConnectionRequestAccepted:
        info("Connected to master server at " + from);
        if (m_Connecting)
        {
            // Must be cleared before the call below, as RegisterHost returns at once while it is
            // set.
            m_Connecting = false;
            // RegisterHost takes references and assigns these same members, so it is given copies.
            const std::string type = m_GameType, name = m_GameName, comment = m_Comment;
            // Switches the debounce off; otherwise a send within the last two seconds would
            // swallow this registration.
            m_LastUpdate = 0;
            RegisterHost(type, name, comment);
        }
        if (m_ListPending)
        {
            m_ListPending = false;
            SendQuery();
        }
        break;
    case NetworkKit::kIDConnectionAttemptFailed:
        LogString(("Failed to connect to master server at " + from).c_str());
        SendToEveryone(kOnFailedToConnectToMasterServer, number);
        m_Connecting = false;
        // Stops the periodic updates, so the host is not sent again until RegisterHost is called.
        m_Registered = false;
        // The list asked for is not coming: a later request tries again.
        m_ListPending = false;
        break;
    case NetworkKit::kIDAlreadyConnected:
        ErrorString("Already connected to the master server, the server probably hasn't cleaned up because of an abrupt disconnection.");
        SendToEveryone(kOnFailedToConnectToMasterServer, number);
        m_ListPending = false;
        break;
    case NetworkKit::kIDDisconnectionNotification:
        info("Disconnected from master server");
        SendToEveryone(kOnDisconnectedFromMasterServer, number);
        m_ListPending = false;
        break;
    case NetworkKit::kIDConnectionLost:
        if (network != nullptr && network->IsServer())
        {
            info("Lost connection to master server, reconnecting and resending host info");
            // These resets let SendHostUpdate work from scratch: no attempt counts as running, and
            // the empty cells make the data count as changed. With the connection gone it merely
            // starts a new one, and the acceptance then registers with the names kept.
            m_Connecting = false;
            m_Registered = false;
            m_Cells.clear();
            SendHostUpdate();
        }
        else
        {
            LogString("Connection with master server lost");
            SendToEveryone(kOnDisconnectedFromMasterServer, number);
            m_ListPending = false;
        }
        break;
    case NetworkKit::kIDConnectionBanned:
        LogString("Temporarily banned from the master server");
        SendToEveryone(kOnFailedToConnectToMasterServer, number);
        m_ListPending = false;
        break;
    case NetworkKit::kIDTableQueryReply:
        info("Incoming host list query response from master server.");
        ReadHostList(packet);
        // Sent for a malformed answer too; listeners then find an empty list.
        SendToEveryone(kOnMasterServerEvent, kHostListReceived);
        break;
    case NetworkKit::kIDTableUnknown:
        LogString("Unkown game type");
        break;
    case NetworkKit::kIDTableIncorrectPassword:
        LogString("Incorrect master server password");
        break;
    case kIDHostRowIdentifier:
    {
        BitStream in(packet.data(), packet.length());
        in.IgnoreBits(8);
        int32_t identifier = 0;
        if (!in.ReadInt32(identifier))
        {
            ErrorString(("Unknown message from master server (" + from + ") " + std::to_string(number)).c_str());
            break;
        }
        // From here on SendHostUpdate rewrites this row instead of sending a new one, and
        // UnregisterHost can remove it. Success is announced only now, not when the registration
        // was sent.
        m_RowID = identifier;
        info("Received identifier " + std::to_string(uint32_t(identifier)) + " from master server");
        SendToEveryone(kOnMasterServerEvent, kRegistrationSucceeded);
        break;
    }
    case kIDRedirect:
    {
        BitStream in(packet.data(), packet.length());
        in.IgnoreBits(8);
        SystemAddress master, facilitator;
        // Both addresses are read before any state changes, so a truncated redirect leaves the
        // current master server in use.
        if (!in.ReadAddress(master) || !in.ReadAddress(facilitator))
        {
            ErrorString(("Unknown message from master server (" + from + ") " + std::to_string(number)).c_str());
            break;
        }
        // Is given the old master server address, so it must run before m_Address is replaced.
        if (network != nullptr)
            network->RedirectFacilitator(facilitator, m_Address);
        const SystemAddress previous = m_Address;
        m_Address = master;
        m_Connecting = false;
        m_Registered = false;
        if (network != nullptr && network->IsServer())
        {
            // The game peer also carries the players, so only its connection to the old master
            // server is closed.
            if (network->GetPeer() != nullptr)
                network->GetPeer()->CloseConnection(previous, true);
            info("Redirecting master server host updates to " + master.ToString());
            info("Changing facilitator location to " + facilitator.ToString());
            m_Cells.clear();
            SendHostUpdate();
        }
        else
        {
            info("Redirecting master server host list queries to " + master.ToString());
            info("Changing facilitator location to " + facilitator.ToString());
            // The own peer serves list queries alone and can be shut down whole. The pending flag
            // is cleared before the request is repeated, or RequestHostList would return early.
            m_Peer->Shutdown(200);
            m_QueryClient.Detach();
            m_ListPending = false;
            RequestHostList(m_GameType);
        }
        break;
    }
    case kIDMasterServerText:
    {
        BitStream in(packet.data(), packet.length());
        in.IgnoreBits(8);
        int32_t length = 0;
        // The length is checked against the bytes that follow before anything is read.
        if (!in.ReadInt32(length) || length < 0 || size_t(length) * 8 > in.GetNumberOfUnreadBits())
        {
            ErrorString(("Unknown message from master server (" + from + ") " + std::to_string(number)).c_str());
            break;
        }
        // A length of 0 is valid and logs nothing. A claimed 400 with five bytes behind it is 3200
        // bits against 40 and was refused above.
        if (length > 0)
        {
            std::string text(size_t(length), '\0');
            in.ReadBytes(&text[0], size_t(length));
            LogString(("Message from master server: " + EscapePeerText(text, 4096)).c_str());
        }
        break;
    }
    default:
        ErrorString(("Unknown message from master server (" + from + ") " + std::to_string(number)).c_str());
        break;
    }
}

void MasterServerInterface::NetworkOnApplicationQuit()
{
    if (m_Peer != nullptr && m_Peer->IsActive())
        m_Peer->Shutdown(100);
    m_QueryClient.Detach();
    m_RegistrationClient.Detach();
    // Comes last and also forgets the address, port, update rate and dedicated setting, which must
    // be set again before further use.
    ResetState();
}

KESTO_IMPLEMENT_OBJECT_CLASS(MasterServerInterface)
KESTO_IMPLEMENT_CLASS_REGISTRATION(MasterServerInterface, nullptr, nullptr, nullptr)

MasterServerInterface* GetMasterServerInterfacePtr()
{
    Object* manager = GetManagerByIndex(kMasterServerInterface);
    // The cast is valid only for this exact class, so an object of another class in the slot gives
    // null, as an empty slot does.
    return manager != nullptr && manager->GetInstanceClassID() == MasterServerInterface::GetClassIDStatic()
        ? static_cast<MasterServerInterface*>(manager) : nullptr;
}

void InstallMasterServerInterfaceClassImplementation()
{
    InstallEngineClassImplementation(MasterServerInterface::GetClassIDStatic(), &RegisterClass_MasterServerInterface,
        &MasterServerInterface::RegisterClassStatic);
}
