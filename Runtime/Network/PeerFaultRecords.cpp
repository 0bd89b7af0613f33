/*
 * Creates a connection's record at its first fault and ties it to a record for its address, which
 * passes on the log lines already used. When the connection leaves, Leave hands its used lines
 * back to the address and either writes its counts or adds them there; Forget writes what was
 * added. The same two steps make room when a map is full. Connections point into the address map,
 * so an address must stay while its connection count is above zero.
 */
#include "Runtime/Network/PeerFaultRecords.h"

#include <algorithm>
#include <utility>
#include <vector>

using NetworkKit::SystemAddress;

namespace
{
    uint64_t ConnectionKey(const SystemAddress& address)
    {
        // Widened before the shift, or the address's upper bits would be lost. Address 1 with port
        // 9 gives 65536 + 9 = 65545, which KeyAddress splits again.
        return (uint64_t(address.binaryAddress) << 16) | address.port;
    }

    SystemAddress KeyAddress(uint64_t key)
    {
        SystemAddress address;
        address.binaryAddress = uint32_t(key >> 16);
        address.port = uint16_t(key & 0xFFFFu);
        return address;
    }

    std::string HostText(uint32_t host)
    {
        SystemAddress address;
        address.binaryAddress = host;
        return address.ToString(false);
    }

    // The keys of the quarter of the entries (time, key) with the earliest times.
    template<class Key>
    std::vector<Key> OldestQuarter(std::vector<std::pair<double, Key> >& entries)
    {
        const size_t count = std::max<size_t>(1, entries.size() / 4);
        std::vector<Key> keys;
        if (entries.empty())
            return keys;
        // Puts the earliest entries in front, in no particular order, without sorting the rest. Of
        // 1024 entries 256 are taken, of 3 just one.
        std::nth_element(entries.begin(), entries.begin() + long(count - 1), entries.end());
        for (size_t i = 0; i < count; ++i)
            keys.push_back(entries[i].second);
        return keys;
    }
}

PeerFaultRecord::Telling PeerFaultRecords::Count(const SystemAddress& peer, PeerFaultKind kind)
{
    auto found = m_Connections.find(ConnectionKey(peer));
    if (found == m_Connections.end())
    {
        const double now = m_Clock != nullptr ? m_Clock() : 0.0;
        // Room is made before the address's told lines are read: a connection folded here may
        // share that address, and the new one must inherit its lines too.
        if (m_Connections.size() >= kMostConnections)
            MakeRoomForConnection(now);
        Address& address = AddressOf(peer.binaryAddress, now);
        Connection connection;
        connection.record.TakeToldLines(address.record);
        connection.started = now;
        connection.address = &address;
        ++address.connections;
        address.lastSeen = now;
        found = m_Connections.emplace(ConnectionKey(peer), connection).first;
    }
    const PeerFaultRecord::Telling telling = found->second.record.Count(kind);
    found->second.told = found->second.told || telling != PeerFaultRecord::kTellNothing;
    return telling;
}

const PeerFaultRecord* PeerFaultRecords::Find(const SystemAddress& peer) const
{
    const auto found = m_Connections.find(ConnectionKey(peer));
    return found != m_Connections.end() ? &found->second.record : nullptr;
}

void PeerFaultRecords::Depart(const SystemAddress& peer)
{
    const auto found = m_Connections.find(ConnectionKey(peer));
    if (found != m_Connections.end())
        Leave(found, m_Clock != nullptr ? m_Clock() : 0.0, true);
}

void PeerFaultRecords::DepartAll()
{
    const double now = m_Clock != nullptr ? m_Clock() : 0.0;
    // Connections go first, as Leave uses their address pointers and may add counts that Forget
    // then writes.
    while (!m_Connections.empty())
        Leave(m_Connections.begin(), now, true);
    while (!m_Addresses.empty())
        Forget(m_Addresses.begin());
    m_ForgetAt = 64;
}

PeerFaultRecords::Address& PeerFaultRecords::AddressOf(uint32_t host, double now)
{
    const auto found = m_Addresses.find(host);
    if (found != m_Addresses.end())
    {
        // An address with connections is kept however old. Without any, it lasts 3599 seconds but
        // is replaced at 3600, so its peers get fresh lines.
        if (found->second.connections != 0 || now - found->second.lastSeen < kAddressSeconds)
            return found->second;
        Forget(found);
    }
    if (m_Addresses.size() >= std::min(m_ForgetAt, kMostAddresses))
        MakeRoomForAddress(now);
    return m_Addresses[host];
}

void PeerFaultRecords::Leave(std::map<uint64_t, Connection>::iterator connection, double now, bool written)
{
    const SystemAddress peer = KeyAddress(connection->first);
    const PeerFaultRecord& record = connection->second.record;
    Address& address = *connection->second.address;
    address.record.TakeToldLines(record);
    if (address.connections > 0)
        --address.connections;
    address.lastSeen = std::max(address.lastSeen, now);
    if (record.GetTotal() != 0)
    {
        // A connection that wrote a fault line gets its departure written even after the address
        // has used up its three.
        if (written && (connection->second.told || address.departuresWritten < PeerFaultRecord::kLinesPerKind))
        {
            if (m_Write)
                m_Write("Peer " + peer.ToString() + " disconnected after " + record.DescribeCounts() + ".");
            // Equality makes this notice appear once, at the third written departure; later ones
            // written for told connections move the count past it.
            if (++address.departuresWritten == PeerFaultRecord::kLinesPerKind && m_Write)
                m_Write("Further peers from " + HostText(peer.binaryAddress)
                    + " that leave after faults are counted, not logged; their counts follow when the address is forgotten.");
        }
        else
        {
            // Just the unwritten departures are added, so no fault is reported both here and in
            // Forget's line.
            address.record.AddCounts(record);
            ++address.departuresCounted;
        }
    }
    // Erased last, because record refers into this entry.
    m_Connections.erase(connection);
}

void PeerFaultRecords::Forget(std::map<uint32_t, Address>::iterator address)
{
    if (address->second.departuresCounted != 0 && m_Write)
        m_Write("Further peers from " + HostText(address->first) + " (" + std::to_string(address->second.departuresCounted) + ") left after "
            + address->second.record.DescribeCounts() + ".");
    m_Addresses.erase(address);
}

void PeerFaultRecords::MakeRoomForAddress(double now)
{
    std::vector<std::pair<double, uint32_t> > idle;
    for (auto it = m_Addresses.begin(); it != m_Addresses.end();)
    {
        // Taken first, since Forget erases the entry it points to.
        const auto next = std::next(it);
        if (it->second.connections == 0)
        {
            if (now - it->second.lastSeen >= kAddressSeconds)
                Forget(it);
            else
                idle.emplace_back(it->second.lastSeen, it->first);
        }
        it = next;
    }
    // Connections number at most 1024, so a map still holding 4096 addresses has at least 3072
    // idle ones, and a quarter of those goes.
    if (m_Addresses.size() >= kMostAddresses)
        for (uint32_t host : OldestQuarter(idle))
            Forget(m_Addresses.find(host));
    // Sweeping again only at double the size spreads the cost of the full walk: 100 left means the
    // next at 200, 10 left means 64.
    m_ForgetAt = std::max<size_t>(64, m_Addresses.size() * 2);
}

void PeerFaultRecords::MakeRoomForConnection(double now)
{
    std::vector<std::pair<double, uint64_t> > all;
    for (const auto& entry : m_Connections)
        all.emplace_back(entry.second.started, entry.first);
    // The keys were copied beforehand, as Leave erases from the map. Passing false folds the
    // counts into the address without a departure line.
    for (uint64_t key : OldestQuarter(all))
        Leave(m_Connections.find(key), now, false);
}
