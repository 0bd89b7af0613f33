#pragma once

#include <cstdint>
#include <string>
#include "Runtime/Threads/Mutex.h"

namespace NetworkKit { struct SystemAddress; }

// The endpoint GetLocalIP connects a UDP socket to (never sent to); empty: skip that step.
void SetLocalIPProbeEndpoint(const char* dottedAddress);
std::string GetLocalIP();

const int kMaxIPs = 10;
const int kIPLength = 16;
// Fills up to 10 slots with the dotted addresses of the interfaces that are up; "127.0.0.1"
// gives its slot to the next address. Answers the number of slots used.
int GetIPs(char ips[kMaxIPs][kIPLength]);

bool IsPublicIPAddress(uint32_t addressInNetworkOrder);
// The last address of the list decides.
bool HasPublicAddress(const char ips[kMaxIPs][kIPLength], int count);
bool HasPublicAddress();

// Leaves a set address (a host other than 0) alone; otherwise resolves the host (empty: fails) and stores it, or logs
// the error text.
void ResolveDefaultAddress(NetworkKit::SystemAddress& address, const char* defaultHost, uint16_t defaultPort, const char* errorText);

// One ping request, shared by the main thread and the ping thread under its mutex.
class PingTime
{
public:
    explicit PingTime(const char* ip);
    int GetTime();
    bool GetIsDone();
    std::string GetIP();
    void Retain();
    void Release();

    // Run by the ping thread.
    void SetResult(int time, bool done);

private:
    ~PingTime() {}
    Mutex m_Mutex;
    int m_Time = -1;
    bool m_Done = false;
    std::string m_IP;
    int m_References = 1;
};

// The ICMP echo socket behind the ping, replaceable in tests. Each call answers what the system
// call would (-1 with errno on failure).
struct PingSocketCalls
{
    int (*open)();
    int (*setReceiveTimeout)(int socket, int seconds);
    int (*connect)(int socket, uint32_t addressInNetworkOrder);
    long (*send)(int socket, const void* bytes, size_t length);
    long (*receive)(int socket, void* bytes, size_t length);
    int (*close)(int socket);
};
const PingSocketCalls& GetSystemPingSocketCalls();
void SetPingSocketCalls(const PingSocketCalls* calls); // null: the system's

// Builds the 64-byte echo request.
void BuildEchoRequest(uint8_t packet[64]);
// The ping thread's work on one request; releases the thread's reference at the end.
void RunPing(PingTime& ping);
