#pragma once

#include <cstdint>
#include <string>

// What a peer's message can do wrong. Each kind is told on its own: its first lines, then one
// line saying that further ones are only counted; the counts follow when the peer leaves.
enum PeerFaultKind
{
    // A message whose number only the networking kit raises.
    kPeerFaultForgedNotice = 0,
    // An unknown message number, or a message that is cut or does not fit the receiver's role.
    kPeerFaultUnhandledMessage,
    // A call whose name is not registered.
    kPeerFaultUnknownCall,
    // A call, state or destruction for a view that does not exist here.
    kPeerFaultMissingView,
    // A call the scripts of its view refuse (no such method, arguments that do not fit).
    kPeerFaultRefusedCall,
    // A buffered call whose arguments no script reads: passed on, not kept.
    kPeerFaultUnbufferedCall,
    // A call to be passed on to a player who is not connected.
    kPeerFaultAbsentTarget,
    // A network instantiation that is not played, passed on or kept.
    kPeerFaultRefusedInstantiation,
    // A view's state from a peer that may not send it.
    kPeerFaultRefusedState,
    // A destruction of a view the sender does not own.
    kPeerFaultRefusedDestroy,
    // A removal of buffered calls that names another player's calls.
    kPeerFaultRefusedRemoval,
    // A request for view-ID batches beyond what the player may hold.
    kPeerFaultRefusedBatch,
    // An exception a script threw on a peer's call or state.
    kPeerFaultScriptException,
    // An instantiation played although its view IDs do not match the prefab's network views.
    kPeerFaultMismatchedInstantiation,
    // A sealed packet that did not open: damaged on its way, or not sealed by the peer at all (a
    // datagram sent from its address by anyone).
    kPeerFaultTamperedPacket,
    // A datagram whose commands the kit cut out before the transport read them.
    kPeerFaultRefusedTraffic,
    kPeerFaultKindCount
};

// How the line of a fault goes to the log.
enum PeerFaultLine
{
    // As the manager's errors: dropped below debug level 0.
    kPeerFaultNetworkError = 0,
    // An error whatever the debug level.
    kPeerFaultAlwaysError,
    // A warning whatever the debug level.
    kPeerFaultWarning,
};

// The faults of one peer, counted by kind.
class PeerFaultRecord
{
public:
    // Lines written of each kind before the rest are only counted.
    static const uint32_t kLinesPerKind = 3;

    enum Telling
    {
        // The fault's own line.
        kTellLine = 0,
        // The fault's line, then the line that further ones are counted.
        kTellLineAndLast,
        // Nothing: it is counted.
        kTellNothing,
    };
    // Counts one fault of the kind and answers what to write of it.
    Telling Count(PeerFaultKind kind);
    // The lines of each kind the other record told count as told here too.
    void TakeToldLines(const PeerFaultRecord& other);
    // Adds the other record's counts to these.
    void AddCounts(const PeerFaultRecord& other);

    uint32_t GetCount(PeerFaultKind kind) const { return kind >= 0 && kind < kPeerFaultKindCount ? m_Counts[kind] : 0; }
    uint32_t GetTotal() const;
    // "3 unhandled messages, 20000 refused instantiations": each kind that happened.
    std::string DescribeCounts() const;
    // "forged kit notices" and the like, for the line that says further ones are counted.
    static const char* GetKindName(PeerFaultKind kind);

private:
    uint32_t m_Counts[kPeerFaultKindCount] = {};
    // Lines written of each kind, at most kLinesPerKind.
    uint32_t m_Told[kPeerFaultKindCount] = {};
};

// Text a peer sent (a call name, a player name, an address it claims), fit for one log line:
// backslashes doubled, control characters as \n, \r, \t or \xHH; beyond maxLength bytes it is
// cut and "..." follows.
std::string EscapePeerText(const std::string& text, size_t maxLength = 256);
