#pragma once

#include <cstdint>

namespace NetworkKit
{
// Message numbers the kit produces or reads (first byte of a message).
enum MessageIdentifier : uint8_t
{
    kIDConnectedPing = 1,
    kIDCall = 11,
    kIDConnectionRequestAccepted = 14,
    kIDConnectionAttemptFailed = 15,
    kIDAlreadyConnected = 16,
    kIDNewIncomingConnection = 17,
    kIDNoFreeIncomingConnections = 18,
    kIDDisconnectionNotification = 19,
    kIDConnectionLost = 20,
    kIDSecurityKeyMismatch = 21,
    kIDConnectionBanned = 22,
    kIDInvalidPassword = 23,
    kIDModifiedPacket = 26,
    kIDTimestamp = 27,
    kIDPong = 28,
    // Raised by the kit: commands of a datagram from that address were cut out before the
    // transport read them; the second byte tells why (TrafficRefusal).
    kIDTrafficRefused = 30,
};

enum PacketPriority { kHighPriority = 1, kMediumPriority = 2, kLowPriority = 3 };

enum PacketReliability
{
    kUnreliable = 0,
    kUnreliableSequenced = 1,
    kReliable = 2,
    kReliableOrdered = 3,
};
} // namespace NetworkKit
