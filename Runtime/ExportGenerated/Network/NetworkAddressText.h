#pragma once

#include <string>
#include "Platform/NetworkKit/BitStream.h"

// Endpoint texts that scripts give and read: "localhost" or a dotted address, each with an
// optional ":port", or a host name the kit resolves.

// Parses the text into the address (its port kept unless the text names one). The address is
// read within 21 characters and the port within 10; anything longer, an unknown name or a
// null text fails and leaves the address alone.
bool ParseNetworkAddressText(const char* text, NetworkKit::SystemAddress& address);

// "a.b.c.d" or "a.b.c.d:port"; "UNASSIGNED_SYSTEM_ADDRESS" for an address never set (a host of
// 0, whatever its port).
std::string NetworkAddressToText(const NetworkKit::SystemAddress& address, bool withPort);
