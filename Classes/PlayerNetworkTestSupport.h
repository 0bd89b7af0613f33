#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

// The network runs of the sample players: each player a process of its own through the real
// entry, started as a child of the test program (PlayerNetworkEndToEnd.RoleChild), its role from
// KESTO_SAMPLE_NETWORK ("server" or the client's "client:PORT").

void WriteFileAtomically(const std::string& path, const std::string& text);
// The number after the key in the text's first line holding it, or "".
std::string NumberAfter(const std::string& text, const std::string& key);

// A bound on a run that goes wrong; the scripts quit long before.
const int kNetworkChildFrames = 3000;

// Starts a child playing the role with its logs in folder (server.log, client.log); a server
// quits once players clients said goodbye and left, or once folder/client-done reads "done".
pid_t SpawnNetworkRole(const std::string& role, const std::string& folder, const std::string& password, int players = 1, uint16_t master = 0);
// Waits for the child; kills it after the deadline (times the build's time scale). Answers its
// exit code (-1: killed).
int WaitForChild(pid_t pid, int seconds);
// The port the server's script logged once it serves, "" when it ended or did not within a
// minute (times the build's time scale).
std::string WaitForServerPort(pid_t server, const std::string& folder);
// Tells a server started by SpawnNetworkRole to quit.
void StopNetworkServer(const std::string& folder);
