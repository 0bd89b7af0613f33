// Remote calls over loopback: a client peer calls a server peer by name with an int and a
// string, the server reads them with the state packer and invokes the managed method; against
// direct invocations of the same managed method with the same values in the same run. Then 1,000
// host-list rows read from a master server's answer against copying the same bytes. Prints
// calls / direct and parse / copy (time ratios: above 1 is slower than the baseline).
#include <cstring>
#include <vector>
#include "Platform/NetworkKit/Peer.h"
#include "Platform/NetworkKit/TableClient.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/StatePacker.h"
#include "bench/ManagedBench.h"

// The method's name and its two parameters have to match the lookup in main. The sum in total
// stays within an int: each of the two runs adds 199,990,000 for the values 0 to 19,999 and
// 120,000 for the six-letter texts, 400,220,000 together.
static const char kSource[] =
    "public static class BenchRemote {\n"
    "  static int total;\n"
    "  public static void Hit(int value, string text) { total += value + text.Length; }\n"
    "}\n";

namespace
{
    const int kCalls = 20000;
    const int kRows = 1000;
    const int kParseRounds = 20;

    // Mono takes a value type as a pointer to it and a string as the object itself; the target is
    // null because the method is static. A managed exception ends up in the local variable and is
    // not reported. A new managed string is made on every call, in the remote and the direct run
    // alike.
    void Invoke(MonoMethod* method, int value, const std::string& text)
    {
        void* arguments[2] = { &value, mono_string_new(mono_domain_get(), text.c_str()) };
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &exception);
    }

    // Returns the seconds from the first call sent to the last one invoked on the server. Both
    // peers live on this thread, so each moves on only when the loops here service it.
    double RemoteCalls(MonoMethod* method)
    {
        NetworkKit::Peer* server = NetworkKit::Peer::Create();
        NetworkKit::Peer* client = NetworkKit::Peer::Create();
        server->Startup(4, 0, 0);
        server->SetMaximumIncomingConnections(4);
        client->Startup(2, 0, 0);
        client->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 10, 100);
        NetworkKit::SystemAddress target;
        for (bool accepted = false; !accepted;)
        {
            if (std::unique_ptr<NetworkKit::Packet> p = client->Receive())
                if (p->data()[0] == NetworkKit::kIDConnectionRequestAccepted)
                {
                    accepted = true;
                    target = p->systemAddress;
                }
            // The server has to be serviced too, or it would not answer the client's connection
            // request.
            server->Receive();
        }
        int received = 0;
        // The handler holds received and method by reference, which is sound because the server is
        // destroyed before this function returns. It must read the int and the string in the order
        // the sender packed them.
        server->RegisterCall("Hit", [&](NetworkKit::BitStream& arguments, const NetworkKit::Packet&, uint64_t, const std::string&) {
            StatePacker packer(arguments, nullptr, 0, nullptr, true);
            int32_t value = 0;
            std::string text;
            packer.SerializeInt(value);
            packer.SerializeString(text);
            Invoke(method, value, text);
            ++received;
        });
        // Connecting and registering the call are left out of the time.
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i)
        {
            NetworkKit::BitStream arguments;
            StatePacker packer(arguments, nullptr, 0, nullptr, false);
            // The packer's functions take references, since the same ones read and write, so the
            // values need variables of their own.
            int32_t value = i;
            std::string text = "remote";
            packer.SerializeInt(value);
            packer.SerializeString(text);
            client->Call("Hit", arguments, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, target, false, true, 0);
            // Sends go out in batches, at i = 0, 64, 128 and so on up to 19,968.
            if (i % 64 == 0)
                client->Flush();
            // Draining the server within the loop keeps calls from piling up until the end. A call
            // may arrive under its own identifier or behind a timestamp; other packets are
            // dropped.
            while (std::unique_ptr<NetworkKit::Packet> p = server->Receive())
                if (p->data()[0] == NetworkKit::kIDCall || p->data()[0] == NetworkKit::kIDTimestamp)
                    server->HandleCall(*p);
        }
        // Pushes out the 31 calls queued after the last batch.
        client->Flush();
        while (received < kCalls)
        {
            // The client still needs servicing while the server catches up, as reliable delivery
            // depends on acknowledgements and resends.
            client->Receive();
            while (std::unique_ptr<NetworkKit::Packet> p = server->Receive())
                if (p->data()[0] == NetworkKit::kIDCall || p->data()[0] == NetworkKit::kIDTimestamp)
                    server->HandleCall(*p);
        }
        const double seconds = Seconds(start);
        NetworkKit::Peer::Destroy(client);
        NetworkKit::Peer::Destroy(server);
        return seconds;
    }

    // Builds a table of kRows hosts and returns it serialised, as the bytes the parse rounds read.
    std::vector<uint8_t> HostAnswer()
    {
        using namespace NetworkKit;
        Table table;
        table.name = "Bench";
        // Names and types run in parallel, and the rows below fill cells by position in this list,
        // so a change of order has to be made in all three places.
        const char* names[] = { "Row identifier", "System address", "Last update", "Version", "NAT", "Game name", "Connected players",
            "Player limit", "Password protected", "IP address", "Port", "Comment", "Identity" };
        const uint8_t types[] = { kCellNumber, kCellText, kCellNumber, kCellNumber, kCellNumber, kCellText, kCellNumber, kCellNumber,
            kCellNumber, kCellBytes, kCellNumber, kCellText, kCellText };
        for (int i = 0; i < 13; ++i)
        {
            TableCell column;
            column.column = names[i];
            column.type = types[i];
            table.columns.push_back(column);
        }
        for (int r = 0; r < kRows; ++r)
        {
            TableRow row;
            row.identifier = uint32_t(r + 1);
            // Starting from the columns gives each cell its name and type; cells not filled below
            // are marked present but keep their default value.
            row.cells = table.columns;
            for (TableCell& cell : row.cells)
                cell.present = true;
            row.cells[5].text = "Game " + std::to_string(r);
            row.cells[9].bytes.assign(32, 0);
            // Copies the 8 characters without a terminator; the zeros already in the 32-byte field
            // end the text.
            memcpy(row.cells[9].bytes.data(), "10.0.0.7", 8);
            row.cells[10].number = 4000 + r;
            row.cells[12].text = std::to_string(1000000 + r);
            table.rows.push_back(row);
        }
        BitStream out;
        WriteTable(out, table);
        return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
    }
}

int main()
{
    MonoClass* klass = LoadBenchClass("network-calls", kSource, "BenchRemote");
    if (klass == nullptr)
        return 1;
    MonoMethod* method = mono_class_get_method_from_name(klass, "Hit", 2);

    // Uses the same Invoke as the direct loop below, so the ratio shows what packing, transport
    // and dispatch add.
    const double remote = RemoteCalls(method);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i)
        Invoke(method, i, "remote");
    const double direct = Seconds(start);

    const std::vector<uint8_t> answer = HostAnswer();
    size_t hosts = 0;
    start = std::chrono::steady_clock::now();
    for (int round = 0; round < kParseRounds; ++round)
    {
        // A new stream each round starts reading from the first byte again.
        NetworkKit::BitStream in(answer.data(), answer.size());
        NetworkKit::Table table;
        NetworkKit::ReadTable(in, table);
        // Adding up the rows puts the parsed result to use; 20 rounds of 1,000 rows make 20,000
        // when every row is accepted.
        hosts += ReadHostRows(table, "Bench").size();
    }
    const double parse = Seconds(start);
    std::vector<uint8_t> copy(answer.size());
    size_t checksum = 0;
    start = std::chrono::steady_clock::now();
    for (int round = 0; round < kParseRounds; ++round)
    {
        memcpy(copy.data(), answer.data(), answer.size());
        // Reading a byte of each copy, and printing the sum, keeps the compiler from removing the
        // copying as unused.
        checksum += copy[size_t(round) % copy.size()];
    }
    const double copied = Seconds(start);

    printf("loopback calls: %d in %.3f s (%.0f per second), direct managed calls %.3f s: calls / direct %.1f\n", kCalls, remote,
        kCalls / remote, direct, remote / direct);
    // A copy time too short for the clock would be 0, so the division then uses a nanosecond
    // instead.
    printf("host rows: %zu read in %.4f s, copying %zu bytes %.6f s: parse / copy %.1f (checksum %zu)\n", hosts, parse, answer.size(),
        copied, parse / (copied > 0 ? copied : 1e-9), checksum);
    return 0;
}
