/*
 * Turns endpoint texts into addresses and back. Parsing splits the text at its first colon, checks
 * the port, then takes the host as localhost, a dotted address or a name to resolve, and writes
 * the caller's address last.
 */
#include "Runtime/ExportGenerated/Network/NetworkAddressText.h"

#include <cstdlib>
#include <cstring>
#include "Platform/NetworkKit/Peer.h"

namespace
{
const size_t kLongestAddress = 21;
const size_t kLongestPort = 10;

// The digits after the colon as a port; false for anything but 1 to 10 digits up to 65535.
bool ParsePort(const char* text, uint16_t& port)
{
    // Looking one character past the limit tells a text that is too long from one that just fits.
    const size_t length = strnlen(text, kLongestPort + 1);
    if (length == 0 || length > kLongestPort)
        return false;
    unsigned long value = 0;
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + unsigned(text[i] - '0');
        // Checked at each digit, so the value stays below 655360 and cannot overflow; "0000004000"
        // still gives 4000.
        if (value > 65535)
            return false;
    }
    port = uint16_t(value);
    return true;
}
} // namespace

bool ParseNetworkAddressText(const char* text, NetworkKit::SystemAddress& address)
{
    if (text == nullptr || text[0] == '\0')
        return false;
    const size_t length = strnlen(text, kLongestAddress + 1 + kLongestPort + 1);
    const char* colon = static_cast<const char*>(memchr(text, ':', length));
    const size_t hostLength = colon != nullptr ? size_t(colon - text) : length;
    // A text such as ":4000" fails here, as it has no host.
    if (hostLength == 0 || hostLength > kLongestAddress || (colon == nullptr && length > kLongestAddress))
        return false;
    uint16_t port = address.port;
    if (colon != nullptr && !ParsePort(colon + 1, port))
        return false;
    // Zero filled with one spare character, so the copied host stays terminated.
    char host[kLongestAddress + 1] = {};
    memcpy(host, text, hostLength);

    NetworkKit::SystemAddress parsed;
    if (strcmp(host, "localhost") == 0)
        NetworkKit::SystemAddress::FromDotted("127.0.0.1", port, parsed);
    else if ((host[0] >= '0' && host[0] <= '9') || host[0] == '-')
    {
        // A host that starts with a digit or '-' is never looked up as a name.
        if (!NetworkKit::SystemAddress::FromDotted(host, port, parsed))
            return false;
    }
    else if (!NetworkKit::ResolveHost(host, port, parsed))
        return false;
    address = parsed;
    return true;
}

std::string NetworkAddressToText(const NetworkKit::SystemAddress& address, bool withPort)
{
    if (address.binaryAddress == 0)
        return "UNASSIGNED_SYSTEM_ADDRESS";
    std::string text = address.ToString(false);
    if (withPort)
        text += ":" + std::to_string(address.port);
    return text;
}
