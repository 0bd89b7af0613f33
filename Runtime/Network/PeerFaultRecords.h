#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Network/PeerFaultRecord.h"

// The fault records of a server's peers: one for each connection (an address and a port), with
// its own counts for the line written when it leaves, and one for each address, which outlives
// its connections. A connection's first lines of each kind are its own, less those the departed
// connections of its address already wrote, so a peer that rejoins from new ports writes no fresh
// lines; the departures of an address with faults are written one by one while they are its first
// few or wrote lines of their own (a neighbour's), later ones counted in the address's record and written once it is forgotten: an hour after its last
// connection's departure, when the records are full, or when the server stops. Memory stays bounded:
// beyond the most records, the oldest are folded into their addresses' or forgotten.
class PeerFaultRecords
{
public:
    static constexpr size_t kMostConnections = 1024;
    static constexpr size_t kMostAddresses = 4096;
    static constexpr double kAddressSeconds = 3600.0;

    // Where the lines about departures go (the fault lines themselves are the caller's).
    void SetWriter(const std::function<void(const std::string&)>& writer) { m_Write = writer; }
    // Seconds, read as records start and connections leave.
    typedef double Clock();
    void SetClock(Clock* clock) { m_Clock = clock; }

    // Counts a fault of the peer; answers what to write of it.
    PeerFaultRecord::Telling Count(const NetworkKit::SystemAddress& peer, PeerFaultKind kind);
    // The connection's record, or null when it has none.
    const PeerFaultRecord* Find(const NetworkKit::SystemAddress& peer) const;
    // The peer left: its counts are written, or counted in its address's record.
    void Depart(const NetworkKit::SystemAddress& peer);
    // Every connection leaves and every address is forgotten.
    void DepartAll();

    size_t GetConnectionCount() const { return m_Connections.size(); }
    size_t GetAddressCount() const { return m_Addresses.size(); }

private:
    struct Address
    {
        // Lines told by its departed connections; the counts of those not written one by one.
        PeerFaultRecord record;
        uint32_t departuresWritten = 0;
        uint32_t departuresCounted = 0;
        uint32_t connections = 0;
        // Its last connection's start or departure.
        double lastSeen = 0;
    };
    struct Connection
    {
        PeerFaultRecord record;
        double started = 0;
        // Its address's record, kept while the address has connections.
        Address* address = nullptr;
        // It wrote lines of its own: its departure is written too.
        bool told = false;
    };
    Address& AddressOf(uint32_t host, double now);
    void Leave(std::map<uint64_t, Connection>::iterator connection, double now, bool written);
    void Forget(std::map<uint32_t, Address>::iterator address);
    // Forgets the addresses an hour quiet and, beyond the most, the oldest of those without
    // connections.
    void MakeRoomForAddress(double now);
    // Folds the quarter of the connections that started first into their addresses.
    void MakeRoomForConnection(double now);

    std::function<void(const std::string&)> m_Write;
    Clock* m_Clock = nullptr;
    std::map<uint64_t, Connection> m_Connections;
    std::map<uint32_t, Address> m_Addresses;
    size_t m_ForgetAt = 64;
};
