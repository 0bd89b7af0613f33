// max_len: 4096
// The master server program's service given its peers' messages: an input is a run of messages,
// each a sender (its first byte, one of four addresses), a 16-bit length and the message, handed
// in order to a fresh service, so that queries and removals meet the rows earlier updates made.
// Every count and length of the table messages comes from the input.
// KESTO_FUZZ_WRITE_SEEDS=folder writes the seed corpus (built with the table client's layout) and ends.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/NetworkKit/MasterServerService.h"
#include "Platform/NetworkKit/MessageIdentifiers.h"
#include "Platform/NetworkKit/Peer.h"

namespace
{
    // The using-declaration makes OnMessage callable from the fuzz entry point, which can then
    // hand over each packet itself, with no peer to receive it from.
    class FuzzMasterServer : public NetworkKit::MasterServerService
    {
    public:
        using NetworkKit::MasterServerService::OnMessage;
    };

    // Only the low two bits of the byte count, so the ports run from 40000 to 40003: sender bytes
    // 1 and 5 both give 40001.
    NetworkKit::SystemAddress Sender(uint8_t which)
    {
        NetworkKit::SystemAddress address;
        address.binaryAddress = 0x0100007fu;
        address.port = uint16_t(40000 + (which & 3));
        return address;
    }

    // Writes the framing that LLVMFuzzerTestOneInput reads back: sender, high length byte, low
    // length byte, message. A message of 300 bytes gets the length bytes 1 and 44. A message must
    // stay below 65536 bytes, as the length keeps only 16 bits while the whole body is appended.
    void Append(std::vector<uint8_t>& input, uint8_t sender, const NetworkKit::BitStream& message)
    {
        const size_t n = message.GetNumberOfBytesUsed();
        input.push_back(sender);
        input.push_back(uint8_t(n >> 8));
        input.push_back(uint8_t(n));
        input.insert(input.end(), message.GetData(), message.GetData() + n);
    }

    // The identifier is written even when hasIdentifier is false, so both forms have the same
    // fields in the same order.
    NetworkKit::BitStream Update(bool hasIdentifier, uint32_t identifier)
    {
        using namespace NetworkKit;
        BitStream message;
        const uint8_t prefix[3] = { 0, 0, 0 };
        message.WriteUInt8(kIDTableUpdateRow);
        message.WriteBytes(prefix, 3);
        message.WriteString("KestoSample");
        message.WriteString("");
        message.WriteUInt8(1);
        message.WriteBit(hasIdentifier);
        message.WriteUInt32(identifier);
        TableCell name;
        name.column = "Game name";
        name.type = kCellText;
        name.present = true;
        name.text = "Sample Game";
        TableCell port;
        // No type is set here, so this cell keeps TableCell's default one, unlike its two
        // neighbours.
        port.column = "Port";
        port.present = true;
        port.number = 25000;
        TableCell address;
        address.column = "IP address";
        address.type = kCellBytes;
        address.present = true;
        // The characters of the dotted text, nine bytes with no terminating zero.
        address.bytes = { '1', '2', '7', '.', '0', '.', '0', '.', '1' };
        const std::vector<TableCell> cells = { name, port, address };
        message.WriteUInt32(uint32_t(cells.size()));
        for (const TableCell& cell : cells)
            WriteCell(message, cell);
        return message;
    }

    // Carries the same prefix and the same two strings as Update, so it asks about the table an
    // earlier update wrote to.
    NetworkKit::BitStream Query()
    {
        using namespace NetworkKit;
        BitStream message;
        const uint8_t prefix[3] = { 0, 0, 0 };
        message.WriteUInt8(kIDTableQuery);
        message.WriteBytes(prefix, 3);
        message.WriteString("KestoSample");
        message.WriteString("");
        message.WriteUInt32(0);
        message.WriteUInt32(0);
        message.WriteUInt32(0);
        return message;
    }

    // Unlike Update and Query, this message has no three-byte prefix: the strings follow the
    // message number directly.
    NetworkKit::BitStream Remove(uint32_t identifier)
    {
        using namespace NetworkKit;
        BitStream message;
        message.WriteUInt8(kIDTableRemoveRow);
        message.WriteString("KestoSample");
        message.WriteString("");
        message.WriteUInt32(identifier);
        return message;
    }

    // The folder must already exist, since fopen creates no directories.
    bool WriteSeed(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes)
    {
        FILE* file = fopen((folder + "/" + name).c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose comes first in the condition so that the file is closed even after a short write.
        // Its result counts too, because buffered bytes may fail to reach the disk only at that
        // point.
        return fclose(file) == 0 && written;
    }

    bool WriteSeeds(const std::string& folder)
    {
        std::vector<uint8_t> registerAndList, refreshAndRemove, lost;
        Append(registerAndList, 0, Update(false, 0));
        Append(registerAndList, 1, Query());
        Append(refreshAndRemove, 0, Update(false, 0));
        Append(refreshAndRemove, 0, Update(true, 1));
        // The same removal comes first from sender 2, which did not send the updates, then from
        // sender 0, which did, so the seed covers both cases.
        Append(refreshAndRemove, 2, Remove(1));
        Append(refreshAndRemove, 0, Remove(1));
        Append(refreshAndRemove, 1, Query());
        Append(lost, 0, Update(false, 0));
        NetworkKit::BitStream notice;
        // The notice is its number alone. The entry point sets raisedByKit from that byte, so the
        // seed needs no flag for it.
        notice.WriteUInt8(NetworkKit::kIDConnectionLost);
        Append(lost, 0, notice);
        Append(lost, 1, Query());
        return WriteSeed(folder, "register-and-list", registerAndList) && WriteSeed(folder, "refresh-and-remove", refreshAndRemove)
            && WriteSeed(folder, "connection-lost", lost);
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A variable that is set but empty still counts as set. The process ends here in seed mode,
    // before any input is run, and its exit code tells whether every seed was written.
    if (const char* seeds = getenv("KESTO_FUZZ_WRITE_SEEDS"))
    {
        const bool written = WriteSeeds(seeds);
        if (!written)
            fprintf(stderr, "MasterServerServiceFuzzer: the seeds could not be written to %s\n", seeds);
        exit(written ? 0 : 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A local service, so the messages of one input share its state and the next input starts with
    // a new one.
    FuzzMasterServer service;
    size_t at = 0;
    // A message needs three header bytes; one or two left over at the end are ignored.
    while (at + 3 <= size)
    {
        const uint8_t sender = data[at];
        const size_t length = (size_t(data[at + 1]) << 8) | data[at + 2];
        at += 3;
        // The loop condition keeps at no greater than size, so the subtraction cannot wrap. A
        // message claiming more than what remains ends the run, but those before it have already
        // been delivered.
        if (length > size - at)
            break;
        NetworkKit::Packet packet;
        packet.systemAddress = Sender(sender);
        // The identity keeps the whole byte, so senders 1 and 5 share an address yet differ in
        // identity.
        packet.identity = sender;
        packet.bytes.assign(data + at, data + at + length);
        at += length;
        // A lost connection is the kit's notice about that sender, as the kit raises it.
        if (!packet.bytes.empty() &&
            (packet.bytes[0] == NetworkKit::kIDConnectionLost || packet.bytes[0] == NetworkKit::kIDDisconnectionNotification))
            packet.raisedByKit = true;
        // The service's update hands on only messages with a first byte.
        if (!packet.bytes.empty())
            service.OnMessage(packet);
    }
    return 0;
}
