/*
 * Finds the machine's own IPv4 addresses, tells public ones from private ones, and measures one
 * ICMP echo round trip. GetLocalIP asks the system which local address a route would use and falls
 * back to the first entry of GetIPs. RunPing works on a reference-counted PingTime: it stores a
 * pending result, sends one request, waits for the answer and gives up its reference on every
 * path. The socket calls go through a table that SetPingSocketCalls can swap, and that pointer is
 * read without a lock, so set it before a ping starts.
 */
#include "Runtime/Network/NetworkUtility.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include "Platform/NetworkKit/Peer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    std::string s_LocalIPProbe;
    const PingSocketCalls* s_PingCalls = nullptr;

    // A datagram ICMP socket instead of a raw one, so no raw-socket privilege is needed where the
    // kernel permits this kind.
    int SystemOpen() { return socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP); }
    int SystemTimeout(int fd, int seconds)
    {
        timeval tv = {};
        tv.tv_sec = seconds;
        return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    }
    int SystemConnect(int fd, uint32_t address)
    {
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        // The address is already in network order and is stored as it is. The port stays 0, since
        // ICMP has none.
        to.sin_addr.s_addr = address;
        return connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    }
    long SystemSend(int fd, const void* bytes, size_t length) { return send(fd, bytes, length, 0); }
    long SystemReceive(int fd, void* bytes, size_t length) { return recv(fd, bytes, length, 0); }
    int SystemClose(int fd) { return close(fd); }

    const PingSocketCalls kSystemCalls = { &SystemOpen, &SystemTimeout, &SystemConnect, &SystemSend, &SystemReceive, &SystemClose };
}

void SetLocalIPProbeEndpoint(const char* dottedAddress)
{
    s_LocalIPProbe = dottedAddress != nullptr ? dottedAddress : "";
}

std::string GetLocalIP()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
    {
        PrintConsole("GetLocalIP: Error setting socket: %s\n", strerror(errno));
        return "0.0.0.0";
    }
    std::string result;
    sockaddr_in probe = {};
    probe.sin_family = AF_INET;
    // Connecting a UDP socket sends no packet. It only makes the system choose a route, after
    // which getsockname tells the local address of that route, so the port number has no effect on
    // a listener.
    probe.sin_port = htons(80);
    if (s_LocalIPProbe.empty() || inet_pton(AF_INET, s_LocalIPProbe.c_str(), &probe.sin_addr) != 1
        || connect(fd, reinterpret_cast<sockaddr*>(&probe), sizeof(probe)) != 0)
        PrintConsole("GetLocalIP: Error during connect: %s\n", strerror(errno));
    else
    {
        sockaddr_in local = {};
        socklen_t size = sizeof(local);
        char text[INET_ADDRSTRLEN] = {};
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) == 0 && inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text)))
            result = text;
        else
            PrintConsole("GetLocalIP: Error using getsockname: %s\n", strerror(errno));
    }
    close(fd);
    if (!result.empty())
        return result;
    char ips[kMaxIPs][kIPLength];
    return GetIPs(ips) > 0 ? std::string(ips[0]) : std::string("0.0.0.0");
}

int GetIPs(char ips[kMaxIPs][kIPLength])
{
    // Slots that stay unused read as empty strings.
    memset(ips, 0, sizeof(char) * kMaxIPs * kIPLength);
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        PrintConsole("Error getting interface addresses: %s\n", strerror(errno));
        return 0;
    }
    int count = 0;
    for (ifaddrs* entry = list; entry != nullptr && count < kMaxIPs; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        const sockaddr_in* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, ips[count], kIPLength) == nullptr)
        {
            PrintConsole("%s: inet_ntop failed!\n", entry->ifa_name);
            ips[count][0] = '\0';
            continue;
        }
        if (strcmp(ips[count], "127.0.0.1") == 0)
        {
            // Emptied because this may be the last entry, and the text would otherwise stay in a
            // slot beyond count.
            ips[count][0] = '\0';
            continue;
        }
        ++count;
    }
    freeifaddrs(list);
    return count;
}

bool IsPublicIPAddress(uint32_t addressInNetworkOrder)
{
    const uint32_t a = ntohl(addressInNetworkOrder);
    const auto within = [a](uint32_t low, uint32_t high) { return a >= low && a <= high; };
    if (within(0x0A000001u, 0x0AFFFFFEu) || within(0xA9FE0001u, 0xA9FEFFFEu) || within(0xAC100001u, 0xAC1FFFFEu)
        || within(0xC0A80001u, 0xC0A8FFFEu) || a == 0x7F000001u)
        return false;
    return true;
}

bool HasPublicAddress(const char ips[kMaxIPs][kIPLength], int count)
{
    // Guards the index count - 1 below; an empty list has no public address.
    if (count <= 0)
        return false;
    in_addr last;
    if (inet_pton(AF_INET, ips[count - 1], &last) != 1)
        return false;
    return IsPublicIPAddress(last.s_addr);
}

bool HasPublicAddress()
{
    char ips[kMaxIPs][kIPLength];
    const int count = GetIPs(ips);
    return HasPublicAddress(ips, count);
}

void ResolveDefaultAddress(NetworkKit::SystemAddress& address, const char* defaultHost, uint16_t defaultPort, const char* errorText)
{
    if (address.binaryAddress != 0)
        return;
    // Resolved into a separate variable, so a failed lookup leaves the caller's address untouched.
    NetworkKit::SystemAddress resolved;
    if (NetworkKit::ResolveHost(defaultHost, defaultPort, resolved))
        address = resolved;
    else
        ErrorString(errorText);
}

PingTime::PingTime(const char* ip) : m_IP(ip != nullptr ? ip : "") {}

int PingTime::GetTime()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Time;
}

bool PingTime::GetIsDone()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Done;
}

std::string PingTime::GetIP()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_IP;
}

void PingTime::Retain()
{
    Mutex::AutoLock lock(m_Mutex);
    ++m_References;
}

void PingTime::Release()
{
    // The decision is taken under the lock, but the delete waits until the lock is gone, because
    // the mutex is a member and must not be destroyed while AutoLock still has to unlock it.
    bool last;
    {
        Mutex::AutoLock lock(m_Mutex);
        last = --m_References == 0;
    }
    if (last)
        delete this;
}

// Both fields change under one lock. The getters lock separately, so a reader should see GetIsDone
// answer true before it takes the time.
void PingTime::SetResult(int time, bool done)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Time = time;
    m_Done = done;
}

const PingSocketCalls& GetSystemPingSocketCalls()
{
    return kSystemCalls;
}

void SetPingSocketCalls(const PingSocketCalls* calls)
{
    s_PingCalls = calls;
}

void BuildEchoRequest(uint8_t packet[64])
{
    memset(packet, 0, 64);
    packet[0] = 8; // echo request, code 0, identifier and sequence 0
    // Fills bytes 8 to 62; byte 63 stays 0.
    memset(packet + 8, 'X', 55);
    // The sum runs while the checksum bytes are still 0. Here it is 0x0800 + 27 * 0x5858 + 0x5800
    // = 0x9B148; folding the carry gives 0xB148 + 9 = 0xB151, and its complement 0x4EAE is stored
    // high byte first.
    uint32_t sum = 0;
    for (int i = 0; i < 64; i += 2)
        sum += uint32_t(packet[i] << 8 | packet[i + 1]);
    while (sum >> 16)
        sum = (sum & 0xFFFFu) + (sum >> 16);
    const uint16_t checksum = uint16_t(~sum);
    packet[2] = uint8_t(checksum >> 8);
    packet[3] = uint8_t(checksum);
}

void RunPing(PingTime& ping)
{
    const PingSocketCalls& calls = s_PingCalls != nullptr ? *s_PingCalls : kSystemCalls;
    // Pending state: -1 and not done. The failure exits below leave it so, while a receive error
    // such as a timeout ends as -1 and done.
    ping.SetResult(-1, false);
    const std::string ip = ping.GetIP();
    in_addr target;
    if (ip.empty() || inet_pton(AF_INET, ip.c_str(), &target) != 1)
    {
        ErrorString("No IP present in PingTime structure.");
        ping.Release();
        return;
    }
    const int fd = calls.open();
    if (fd < 0)
    {
        PrintConsole("Ping: Error creating socket: %s\n", strerror(errno));
        ping.Release();
        return;
    }
    const char* failure = nullptr;
    // The one-second limit is set before anything is received, so a silent host cannot block the
    // thread forever.
    if (calls.setReceiveTimeout(fd, 1) != 0)
        failure = "Ping: Error setting socket options";
    else if (calls.connect(fd, target.s_addr) != 0)
        failure = "Ping: Error during connect";
    if (failure != nullptr)
    {
        // Printed before the close, which could change errno.
        PrintConsole("%s: %s\n", failure, strerror(errno));
        calls.close(fd);
        ping.Release();
        return;
    }
    uint8_t packet[64];
    BuildEchoRequest(packet);
    const uint64_t start = NetworkKit::GetTimeMs();
    if (calls.send(fd, packet, sizeof(packet)) != long(sizeof(packet)))
    {
        PrintConsole("Ping: Error sending ICMP packet: %s\n", strerror(errno));
        calls.close(fd);
        ping.Release();
        return;
    }
    uint8_t answer[64];
    const long received = calls.receive(fd, answer, sizeof(answer));
    int time = -1;
    if (received < 0)
        PrintConsole("Ping: Error receiving ICMP packet response. Possibly a timeout.: %s\n", strerror(errno));
    else if (received == 0)
    {
        PrintConsole("Ping: Nothing to receive\n");
        calls.close(fd);
        ping.Release();
        return;
    }
    else
        time = int(NetworkKit::GetTimeMs() - start);
    if (calls.close(fd) != 0)
        PrintConsole("Ping: Error closing socket: %s\n", strerror(errno));
    ping.SetResult(time, true);
    // Must stay the last use of ping: this may drop the final reference and delete it.
    ping.Release();
}
