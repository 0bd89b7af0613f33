#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace NetworkKit
{
struct Packet;
class Peer;
struct SystemAddress;
}

// The network runs of the sample players: each player a process of its own through the real
// entry, started as a child of the test program (PlayerNetworkEndToEnd.RoleChild), its role from
// KESTO_SAMPLE_NETWORK ("server" or the client's "client:PORT").

void WriteFileAtomically(const std::string& path, const std::string& text);
// The number after the key in the text's first line holding it, or "".
std::string NumberAfter(const std::string& text, const std::string& key);

// A bound on a run that goes wrong; the scripts quit long before.
const int kNetworkChildFrames = 3000;

// Starts this test program again as a child that runs the test the filter names, with the
// environment given on top of this process's (less its KESTO_NET_ and KESTO_SAMPLE_ variables);
// under a tool's command when wrapper is not empty (e.g. "valgrind --tool=memcheck").
pid_t SpawnTestChild(const std::string& filter, std::vector<std::string> environment, const std::string& wrapper = std::string());
// Starts a child playing the role with its logs in folder (server.log, client.log); a server
// quits once players clients said goodbye and left, or once folder/client-done reads "done".
// Extra environment goes on top (KESTO_NET_GAME_ATTEMPTS=1: a client keeps the game's own connect
// attempts, where it otherwise tries for thirty seconds).
pid_t SpawnNetworkRole(const std::string& role, const std::string& folder, const std::string& password, int players = 1, uint16_t master = 0,
    const std::vector<std::string>& extra = {});
// Waits for the child; kills it after the deadline (times the build's time scale). Answers its
// exit code (-1: killed).
int WaitForChild(pid_t pid, int seconds);
// The port the server's script logged once it serves, "" when it ended or did not within a
// minute (times the build's time scale).
std::string WaitForServerPort(pid_t server, const std::string& folder);
// Tells a server started by SpawnNetworkRole to quit.
void StopNetworkServer(const std::string& folder);
// The master server program, its output in folder/master.out; answers its port (0 when it did not
// start).
uint16_t StartMasterServer(const std::string& folder, pid_t& pid);
// The master server must still run: it is stopped, and must quit cleanly.
void StopMasterServer(pid_t pid);
// An empty folder of the name for this process (the same test may run in another meanwhile).
std::string FreshFolder(const std::string& name);

// A raw client's side of the engine's join, written by hand as an attacker's would be: the
// message number past a packet's time stamp, the client's init once the kit accepted it, and the
// server's reply (the client's player number, the batch size and the view-ID batches given).
uint8_t MessageNumberOf(const NetworkKit::Packet& packet);
void SendClientInit(NetworkKit::Peer& peer, const NetworkKit::SystemAddress& server);
struct ServerInitReply
{
    int32_t playerID = -1;
    int32_t batchSize = 0;
    std::vector<uint32_t> batches;
};
bool ReadServerInitReply(const NetworkKit::Packet& packet, ServerInitReply& reply);
