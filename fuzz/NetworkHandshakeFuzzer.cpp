// links: KestoPlatformNetworkKit
// max_len: 128
// A control message of the kit's connection handshake from a peer: read, written back, and
// read again to the same fields.
#include <cstdlib>
#include <cstring>
#include "Platform/NetworkKit/Handshake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetworkKit::HandshakeMessage message;
    if (!message.Read(data, size))
        return 0;
    NetworkKit::BitStream out;
    message.Write(out);
    NetworkKit::HandshakeMessage again;
    if (!again.Read(out.GetData(), out.GetNumberOfBytesUsed()) || again.kind != message.kind || again.identity != message.identity
        || memcmp(again.proof, message.proof, sizeof(message.proof)) != 0 || again.peerAddress != message.peerAddress
        || again.time != message.time || again.reason != message.reason || again.secured != message.secured
        || memcmp(again.publicKey, message.publicKey, sizeof(message.publicKey)) != 0)
        abort();
    return 0;
}
