/*
 * Writes hand-made inputs for four targets: network messages, state streams, handshakes and
 * transport datagrams. Most are built in a BitStream field by field and turned into bytes by
 * bytesOf, which puts the target's leading role or mode byte in front; datagrams and a few
 * handshake inputs are spelled out as raw bytes. Later seeds reuse earlier values: the packed
 * state serves two targets, the hello message is the base of other handshake messages, and the cut
 * variants shorten a whole seed. The order of the writes is the wire layout, so moving one changes
 * the seed's meaning.
 */
#include "fuzz/seeds/NetworkSeeds.h"

#include <cmath>
#include <cstring>
#include <string>
#include "fuzz/seeds/SeedWriting.h"
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/Handshake.h"
#include "Platform/NetworkKit/NatPunchthrough.h"
#include "Platform/NetworkKit/NatTypeDetection.h"
#include "Runtime/Network/StatePacker.h"

// Network messages (a role byte first) and state streams, written with the kit's bit streams.
void NetworkSeeds()
{
    using NetworkKit::BitStream;
    // Whole bytes are copied, so the exact bit length of a stream that ends inside a byte is not
    // carried over.
    const auto bytesOf = [](uint8_t lead, const BitStream& stream) {
        std::vector<uint8_t> bytes(1, lead);
        bytes.insert(bytes.end(), stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        return bytes;
    };
    BitStream init;
    init.WriteUInt8(131);
    init.WriteInt32(1);
    Put("NetworkMessageFuzzer", "client-init", bytesOf(1, init));
    BitStream reply;
    reply.WriteUInt8(129);
    for (int32_t field : { 1, 0, 1, 50, 2 })
        reply.WriteInt32(field);
    reply.WriteUInt32(1);
    reply.WriteUInt32(2);
    Put("NetworkMessageFuzzer", "init-reply", bytesOf(0, reply));
    std::vector<uint8_t> cut = bytesOf(0, reply);
    // Five bytes are more than the last 32-bit field, so the field before it loses its end as
    // well.
    cut.resize(cut.size() - 5);
    Put("NetworkMessageFuzzer", "init-reply-cut", cut);
    BitStream stamped;
    stamped.WriteUInt8(27);
    // The stamp comes between its own id and the id of the message it wraps, which starts at the
    // 127.
    stamped.WriteUInt64(123456);
    stamped.WriteUInt8(127);
    NetworkViewID::Allocated(5).Write(stamped);
    Put("NetworkMessageFuzzer", "timestamped-state", bytesOf(1, stamped));
    BitStream call;
    call.WriteUInt8(11);
    call.WriteString("__RPCReceiveViewIDBatch", 255);
    // The payload length is counted in bits: 32 announces exactly the one 32-bit word that
    // follows. Change both together.
    call.WriteUInt32(32);
    call.WriteUInt32(3);
    Put("NetworkMessageFuzzer", "call", bytesOf(0, call));
    // Relayed to the server behind a proxy (role 3): a client's init with the server's password.
    for (const char* password : { "FuzzGate", "wrong" })
    {
        BitStream relayed;
        relayed.WriteUInt8(135);
        NetworkKit::SystemAddress source;
        NetworkKit::SystemAddress::FromDotted("10.0.0.9", 5000, source);
        relayed.WriteAddress(source);
        relayed.WriteUInt8(131);
        relayed.WriteInt32(1);
        relayed.WriteInt32(1);
        relayed.WriteBit(true);
        // The password travels as its length and then its characters, without a terminating zero.
        relayed.WriteInt32(int32_t(strlen(password)));
        relayed.WriteBytes(password, strlen(password));
        Put("NetworkMessageFuzzer", std::string("relayed-init-") + password, bytesOf(3, relayed));
    }
    // Each of these is three bytes long: role 1, the id and a single byte of body, so a handler
    // that expects more runs out of input early.
    for (uint8_t id : { 15, 19, 20, 23, 28, 74 })
        Put("NetworkMessageFuzzer", "kit-" + std::to_string(id), { 1, id, 1 });
    // Instantiations from the client the proxy relays (registered by the relayed init): the
    // server's own view ID replayed, a pose that is not a number, a rotation of length 0.
    const float nan = std::nanf("");
    const struct
    {
        const char* name;
        // Three floats of position, then four of rotation with w last. The first two rows end in 1
        // and so have the identity rotation; the third is all zeros.
        float pose[7];
        NetworkViewID id;
    } instantiations[] = {
        { "relayed-instantiate-servers-id", { 0, 0, 0, 0, 0, 0, 1 }, NetworkViewID::Allocated(1) },
        { "relayed-instantiate-nan-pose", { nan, 0, 1e38f, 0, 0, 0, 1 }, NetworkViewID::Allocated(60) },
        { "relayed-instantiate-zero-rotation", { 0, 0, 0, 0, 0, 0, 0 }, NetworkViewID::Allocated(60) },
    };
    for (const auto& instantiation : instantiations)
    {
        BitStream relayed;
        relayed.WriteUInt8(135);
        NetworkKit::SystemAddress source;
        // Has to match the source of the relayed init seeds, since the address ties these calls to
        // the client registered there.
        NetworkKit::SystemAddress::FromDotted("10.0.0.9", 5000, source);
        relayed.WriteAddress(source);
        // Built in a stream of its own because its length in bits has to be written ahead of it.
        BitStream payload;
        payload.WriteInt32(0);
        for (uint32_t word : { 1u, 2u, 3u, 4u })
            payload.WriteUInt32(word);
        payload.WriteUInt8(255);
        for (float value : instantiation.pose)
            payload.WriteFloat(value);
        payload.WriteInt32(1);
        instantiation.id.Write(payload);
        relayed.WriteUInt8(11);
        relayed.WriteString("__RPCNetworkInstantiate", 255);
        relayed.WriteUInt32(uint32_t(payload.GetNumberOfBitsUsed()));
        relayed.WriteStreamBits(payload, payload.GetNumberOfBitsUsed());
        Put("NetworkMessageFuzzer", instantiation.name, bytesOf(3, relayed));
    }

    BitStream state;
    // The packer writes into state, so the order of the Serialize calls below is the order of the
    // fields in the stream.
    StatePacker packer(state, nullptr, 0, nullptr, false);
    bool b = true;
    int8_t c = 3;
    int16_t sh = -2;
    int32_t i = 77;
    float f = 1.5f, v[3] = { 1, 2, 3 }, q[4] = { 0, 0, 0, 1 };
    NetworkViewID id = NetworkViewID::Scene(2, 40);
    std::string text = "seed";
    std::vector<uint8_t> bytes = { 1, 2, 3 };
    packer.SerializeBool(b);
    packer.SerializeChar(c);
    packer.SerializeShort(sh);
    packer.SerializeInt(i);
    packer.SerializeFloat(f, 0);
    packer.SerializeVector3(v, 0);
    packer.SerializeQuaternion(q, 0);
    packer.SerializeViewID(id);
    packer.SerializeString(text);
    packer.SerializeBytes(bytes);
    Put("NetworkMessageFuzzer", "state-plain", bytesOf(0, state));
    Put("StatePackerFuzzer", "plain", bytesOf(0, state));
    // Handshake seeds lead with the mode byte of the target: 0 a control message, 1 a sealed
    // packet, 2 a run of counters, 3 a plug-in's message or datagram.
    NetworkKit::HandshakeMessage hello;
    hello.kind = NetworkKit::kHandshakeHello;
    hello.identity = 0x1122334455667788ull;
    hello.nonce[0] = 9;
    NetworkKit::SystemAddress::FromDotted("127.0.0.1", 4000, hello.peerAddress);
    hello.time = 12345;
    // Stores the message whole and, when cut is above 0, once more without its last cut bytes
    // under the name with "-cut". The cut must stay smaller than the written message, because the
    // subtraction is unsigned.
    const auto handshake = [&](const std::string& name, const NetworkKit::HandshakeMessage& message, size_t cut) {
        BitStream out;
        message.Write(out);
        Put("NetworkHandshakeFuzzer", name, bytesOf(0, out));
        if (cut > 0)
        {
            std::vector<uint8_t> shorter = bytesOf(0, out);
            shorter.resize(shorter.size() - cut);
            Put("NetworkHandshakeFuzzer", name + "-cut", shorter);
        }
    };
    handshake("hello", hello, 10);
    // The copy keeps the hello's identity, nonce, address and time; only the kind differs.
    NetworkKit::HandshakeMessage auth = hello;
    auth.kind = NetworkKit::kHandshakeAuth;
    handshake("auth", auth, 0);
    NetworkKit::HandshakeMessage securedHello = hello;
    securedHello.secured = true;
    securedHello.publicKey[0] = 0x5A;
    handshake("hello-secured", securedHello, 8);
    NetworkKit::HandshakeMessage passwordHello = securedHello;
    passwordHello.passwordRequired = true;
    passwordHello.salt[0] = 0x33;
    handshake("hello-password", passwordHello, 4);
    // Taken from securedHello and not from passwordHello, so it has the public key but no password
    // request or salt.
    NetworkKit::HandshakeMessage securedAuth = securedHello;
    securedAuth.kind = NetworkKit::kHandshakeAuth;
    handshake("auth-secured", securedAuth, 0);
    // Starts from a fresh message, so only the kind and one proof byte are set here.
    NetworkKit::HandshakeMessage proof;
    proof.kind = NetworkKit::kHandshakeProof;
    proof.proof[0] = 0x77;
    handshake("proof", proof, 1);
    NetworkKit::HandshakeMessage reject;
    reject.kind = NetworkKit::kHandshakeReject;
    reject.reason = 23;
    handshake("reject", reject, 0);
    NetworkKit::HandshakeMessage accept;
    accept.kind = NetworkKit::kHandshakeAccept;
    handshake("accept", accept, 0);
    // The same message is used again: the seed before has no proof, this one has it, with byte 31
    // set where the proof seed sets byte 0.
    accept.hasProof = true;
    accept.proof[31] = 0x11;
    handshake("accept-proof", accept, 2);

    std::vector<uint8_t> sealed = { 1, 0, 0, 0, 0, 0, 0, 0, 0, 5 };
    // Grows the ten bytes by 24 to 34, the new ones all 0xAB. The mode byte is already the first
    // element, so bytesOf is not used.
    sealed.resize(sealed.size() + 16 + 8, 0xAB);
    Put("NetworkHandshakeFuzzer", "sealed", sealed);
    Put("NetworkHandshakeFuzzer", "counters", { 2, 1, 0, 9, 1, 0, 3, 1, 0, 9, 0, 0, 1, 0, 0, 1, 1, 0, 200, 1, 0, 5 });
    BitStream route;
    route.WriteUInt8(NetworkKit::kIDPunchthroughRoute);
    route.WriteAddress(hello.peerAddress);
    route.WriteUInt64(42);
    route.WriteBit(true);
    Put("NetworkHandshakeFuzzer", "route", bytesOf(3, route));
    BitStream probeRequest;
    probeRequest.WriteUInt8(NetworkKit::kIDNatProbeRequest);
    probeRequest.WriteUInt16(4001);
    probeRequest.WriteUInt64(7);
    Put("NetworkHandshakeFuzzer", "probe-request", bytesOf(3, probeRequest));
    // Ends in 42, the number the route seed writes, just as the probe below ends in the 7 of the
    // probe request. Keep each pair equal.
    Put("NetworkHandshakeFuzzer", "punch", { 3, 'K', 'P', 'C', 'H', 0, 0, 0, 0, 0, 0, 0, 42 });
    Put("NetworkHandshakeFuzzer", "probe", { 3, 'K', 'P', 'R', 'B', 1, 0, 0, 0, 0, 0, 0, 0, 7 });
    Put("NetworkHandshakeFuzzer", "connect-request", { 3, 0x8F, 0xFF, 0, 0, 0x82, 0xFF, 0, 1 });

    std::vector<uint8_t> half = bytesOf(9, state);
    // The lead byte is counted in the half, so it survives and only the end of the state is lost.
    half.resize(half.size() / 2);
    Put("StatePackerFuzzer", "cut", half);

    // Transport datagrams (the check's pick first): first fragments, some claiming more
    // fragments than bytes, a reliable message with an acknowledgement, and each cut short.
    const auto command16 = [](std::vector<uint8_t>& out, uint16_t value) {
        // High byte first: 0x1234 becomes 0x12, 0x34.
        out.push_back(uint8_t(value >> 8));
        out.push_back(uint8_t(value));
    };
    // Appends one 25-byte command. The 1 written after the two start numbers is the length of the
    // data, the single 0x5A at the end. Both count and length are only claims: they go out as two
    // 16-bit halves each, high half first, and need not agree with the data.
    const auto fragment = [&](std::vector<uint8_t>& out, uint16_t start, uint32_t count, uint32_t length) {
        out.push_back(8 | 0x80);
        out.push_back(0);
        command16(out, start);
        command16(out, start);
        command16(out, 1);
        for (uint32_t field : { count, 0u, length, 0u })
        {
            command16(out, uint16_t(field >> 16));
            command16(out, uint16_t(field));
        }
        out.push_back(0x5A);
    };
    std::vector<uint8_t> flood = { 1, 0x80, 0x00, 0x12, 0x34 };
    // Even numbers claim 1048576 fragments for a total of 1 byte, odd ones 2 fragments for 4096
    // bytes. Each has its own start number, so the 40 commands open separate runs. The seed comes
    // to 5 + 40 * 25 = 1005 bytes.
    for (uint16_t i = 1; i <= 40; ++i)
        fragment(flood, i, i % 2 == 0 ? 1u << 20 : 2u, i % 2 == 0 ? 1u : 4096u);
    Put("TransportDatagramFuzzer", "fragments", flood);
    std::vector<uint8_t> reliable = { 3, 0x80, 0x00, 0x12, 0x34, 1, 0, 0, 1 };
    command16(reliable, 7);
    // Repeats the 0x12, 0x34 from the head of this datagram.
    command16(reliable, 0x1234);
    reliable.insert(reliable.end(), { 6 | 0x80, 0, 0, 2 });
    // Length of the data, the four bytes appended next.
    command16(reliable, 4);
    reliable.insert(reliable.end(), { 200, 1, 2, 3 });
    Put("TransportDatagramFuzzer", "reliable", reliable);
    for (const auto* whole : { &flood, &reliable })
    {
        std::vector<uint8_t> cut = *whole;
        // Three bytes less leaves the reliable message with one data byte while it still announces
        // four; the last fragment loses its data byte and the end of its final field.
        cut.resize(cut.size() - 3);
        Put("TransportDatagramFuzzer", whole == &flood ? "fragments-cut" : "reliable-cut", cut);
    }
}
