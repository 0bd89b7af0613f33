/*
 * Checks the address helpers and the ping without needing a network. The ping tests swap the ICMP
 * socket for a local socket pair through EchoSeam, whose destructor puts the system calls back.
 * Each ping test takes a second reference before RunPing, because RunPing drops one and the test
 * still reads the result. The last test uses the real ICMP socket and is skipped where the kernel
 * refuses it.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Network/NetworkUtility.h"

namespace
{
    uint32_t Address(const char* dotted)
    {
        in_addr a;
        inet_pton(AF_INET, dotted, &a);
        return a.s_addr;
    }

    // A loopback echo service in place of the ICMP socket: a UDP socket pair whose far end
    // answers each request with the same bytes (or nothing, when mute).
    struct LoopbackEcho
    {
        // Static because the call table holds plain function pointers, which carry no object. One
        // far end is remembered, so only one fake socket can be open at a time.
        static bool mute;
        static int far;
        static int Open()
        {
            int pair[2];
            if (socketpair(AF_UNIX, SOCK_DGRAM, 0, pair) != 0)
                return -1;
            far = pair[1];
            return pair[0];
        }
        static int Timeout(int fd, int seconds)
        {
            timeval tv = {};
            // RunPing asks for 1 second, which becomes 20000 microseconds, so the mute case waits
            // about 20 ms.
            tv.tv_usec = seconds * 20000; // a short wait stands for the second
            return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        }
        static int Connect(int, uint32_t) { return 0; }
        static long Send(int fd, const void* bytes, size_t length)
        {
            const long sent = send(fd, bytes, length, 0);
            uint8_t request[64];
            // The far end is served inside Send, so the answer is already queued when Receive runs
            // and no second thread is needed. A mute service still takes the request out but
            // queues nothing, and Receive then times out.
            const long got = recv(far, request, sizeof(request), 0);
            if (!mute && got == 64)
            {
                request[0] = 0; // echo reply
                send(far, request, size_t(got), 0);
            }
            return sent;
        }
        static long Receive(int fd, void* bytes, size_t length) { return recv(fd, bytes, length, 0); }
        static int Close(int fd)
        {
            // Both ends of the pair belong to the fake, though the ping knows only the near one.
            close(far);
            return close(fd);
        }
    };
    bool LoopbackEcho::mute = false;
    int LoopbackEcho::far = -1;
    const PingSocketCalls kEcho = { &LoopbackEcho::Open, &LoopbackEcho::Timeout, &LoopbackEcho::Connect, &LoopbackEcho::Send,
        &LoopbackEcho::Receive, &LoopbackEcho::Close };

    struct EchoSeam
    {
        EchoSeam() { SetPingSocketCalls(&kEcho); }
        // Clears mute as well, so a test that ends while mute does not silence the next one.
        ~EchoSeam() { SetPingSocketCalls(nullptr); LoopbackEcho::mute = false; }
    };
}

TEST(NetworkUtility, PrivateRangesLoopbackAndTheLastAddressDecide)
{
    struct Case { const char* ip; bool isPublic; };
    const Case cases[] = {
        { "10.0.0.0", true }, { "10.0.0.1", false }, { "10.255.255.254", false }, { "169.254.3.4", false },
        { "172.16.0.1", false }, { "172.31.255.254", false }, { "172.32.0.1", true }, { "192.168.1.20", false },
        { "127.0.0.1", false }, { "8.8.4.4", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.isPublic, IsPublicIPAddress(Address(c.ip))) << c.ip;

    char ips[kMaxIPs][kIPLength] = {};
    strcpy(ips[0], "192.168.1.20");
    EXPECT_FALSE(HasPublicAddress(ips, 1));
    strcpy(ips[0], "8.8.4.4");
    // The same array gives both answers: with count 2 the private second entry decides, with count
    // 1 the public first one.
    strcpy(ips[1], "10.0.0.5");
    EXPECT_FALSE(HasPublicAddress(ips, 2));
    EXPECT_TRUE(HasPublicAddress(ips, 1));
    EXPECT_FALSE(HasPublicAddress(ips, 0));
}

TEST(NetworkUtility, InterfaceListSkipsLoopbackAndGetLocalIPFallsBackWithoutAProbe)
{
    char ips[kMaxIPs][kIPLength];
    const int count = GetIPs(ips);
    ASSERT_LE(count, kMaxIPs);
    for (int i = 0; i < count; ++i)
        EXPECT_STRNE("127.0.0.1", ips[i]);
    SetLocalIPProbeEndpoint("");
    const std::string local = GetLocalIP();
    // With an empty probe the result has to match the interface list, whatever this machine's
    // addresses are.
    EXPECT_EQ(count > 0 ? std::string(ips[0]) : std::string("0.0.0.0"), local);
    // A route to loopback starts at loopback, so this address comes back although GetIPs leaves it
    // out.
    SetLocalIPProbeEndpoint("127.0.0.1");
    EXPECT_EQ("127.0.0.1", GetLocalIP());
    // The endpoint is kept for the whole process, so it is emptied again for later tests.
    SetLocalIPProbeEndpoint("");
}

TEST(NetworkUtility, EchoRequestCarriesTheFillerAndAValidChecksum)
{
    uint8_t packet[64];
    BuildEchoRequest(packet);
    EXPECT_EQ(8, packet[0]);
    EXPECT_EQ(0, packet[1]);
    EXPECT_EQ('X', packet[8]);
    EXPECT_EQ('X', packet[62]);
    EXPECT_EQ(0, packet[63]);
    uint32_t sum = 0;
    for (int i = 0; i < 64; i += 2)
        sum += uint32_t(packet[i] << 8 | packet[i + 1]);
    while (sum >> 16)
        sum = (sum & 0xFFFFu) + (sum >> 16);
    // Summed with its checksum in place, a valid packet folds to all ones: 0xB151 + 0x4EAE =
    // 0xFFFF.
    EXPECT_EQ(0xFFFFu, sum);
}

TEST(NetworkUtility, ThePingThreadMeasuresAnAnswerAndReportsSilenceAsMinusOne)
{
    EchoSeam seam;
    // Silence counts as finished with time -1, so done alone does not mean that an answer came.
    for (bool mute : { false, true })
    {
        LoopbackEcho::mute = mute;
        PingTime* ping = new PingTime("127.0.0.1");
        ping->Retain(); // the thread's reference
        RunPing(*ping);
        EXPECT_TRUE(ping->GetIsDone()) << mute;
        if (mute)
            EXPECT_EQ(-1, ping->GetTime());
        else
            EXPECT_GE(ping->GetTime(), 0);
        ping->Release();
    }
}

TEST(NetworkUtility, APingWithoutAUsableAddressLogsAndNeverFinishes)
{
    EchoSeam seam;
    // None of the three is a dotted address of four parts, and names are not resolved, so RunPing
    // gives up before it opens a socket.
    for (const char* ip : { "", "localhost", "1.2.3" })
    {
        LogCapture log;
        PingTime* ping = new PingTime(ip);
        ping->Retain();
        RunPing(*ping);
        EXPECT_FALSE(ping->GetIsDone()) << ip;
        EXPECT_EQ(-1, ping->GetTime());
        EXPECT_TRUE(log.Contains("No IP present in PingTime structure.")) << ip;
        ping->Release();
    }
}

TEST(NetworkUtility, ARealPingOfTheLoopbackWhereTheKernelAllowsIt)
{
    // Opens the same kind of socket as the system table does, to learn in advance which outcome to
    // expect.
    const int probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (probe < 0)
    {
        // The kernel refuses the socket: the failure path stands.
        PingTime* ping = new PingTime("127.0.0.1");
        ping->Retain();
        RunPing(*ping);
        EXPECT_FALSE(ping->GetIsDone());
        EXPECT_EQ(-1, ping->GetTime());
        ping->Release();
        GTEST_SKIP() << "unprivileged ICMP sockets are refused here: " << strerror(errno);
    }
    close(probe);
    PingTime* ping = new PingTime("127.0.0.1");
    ping->Retain();
    RunPing(*ping);
    EXPECT_TRUE(ping->GetIsDone());
    EXPECT_GE(ping->GetTime(), 0);
    ping->Release();
}
