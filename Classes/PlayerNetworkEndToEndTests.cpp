#include "Classes/PlayerNetworkTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/NetworkKit/MasterServerService.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Testing/TestTimeScale.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Two players on the sample data, each its own process through the real entry: a server and a
// client on 127.0.0.1. The sample network script does everything a game would: it starts the
// server (KESTO_SAMPLE_NETWORK=server) with the password it is given, connects the client
// ("client:PORT", or through the test's master server), greets the first player with the
// network prefab and a buffered call, and quits each player once its part is done; the scene's
// network scripts log what the scene receives.

namespace
{
    size_t Count(const std::string& text, const std::string& what)
    {
        size_t count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }

    // The server: its script starts and ends it; told to stop when its only client was refused.
    // KESTO_NETWORK_SERVER_FRAMES bounds a longer run than the scripts' own.
    [[noreturn]] void RunServer(const std::string& folder)
    {
        const char* frames = getenv("KESTO_NETWORK_SERVER_FRAMES");
        const int bound = frames != nullptr && atoi(frames) > kNetworkChildFrames ? atoi(frames) : kNetworkChildFrames;
        RunSamplePlayerWithFrameHookAndExit(folder + "/server.log", bound, [folder](unsigned long long frame) {
            static bool stopping = false;
            if (!stopping && frame % 5 == 0 && ReadTextFile(folder + "/client-done") == "done")
            {
                stopping = true;
                SetHeadlessPlayerQuitAfterFrames(GetHeadlessPlayerFrameCount() + 2);
            }
        });
    }

    // The client: its script connects and quits; a loaded machine may answer late, so its
    // attempts last thirty seconds (times the build's time scale), unless KESTO_NET_GAME_ATTEMPTS
    // keeps the game's own. They are set from the run loop's first turn, which comes after the
    // first frames: the script connects a few frames later.
    [[noreturn]] void RunClient(const std::string& folder)
    {
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            static bool retrying = getenv("KESTO_NET_GAME_ATTEMPTS") != nullptr;
            if (NetworkManager* network = GetNetworkManagerPtr(); network != nullptr && !retrying)
            {
                retrying = true;
                network->SetConnectRetry(150 * Testing::TimeScale(), 200);
            }
        });
        RunSamplePlayerWithFrameHookAndExit(folder + "/client.log", kNetworkChildFrames, [](unsigned long long) {});
    }

    // Forwards datagrams between the client and the server and keeps every one. It listens for
    // the client before the server's port is known, so that both players start together: what
    // the client sends meanwhile is kept and goes nowhere, and its connection attempts go on.
    class CapturingRelay
    {
    public:
        bool Listen()
        {
            m_ClientSide = socket(AF_INET, SOCK_DGRAM, 0);
            m_ServerSide = socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in any = {};
            any.sin_family = AF_INET;
            any.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (m_ClientSide < 0 || m_ServerSide < 0 || bind(m_ClientSide, (sockaddr*)&any, sizeof(any)) != 0)
                return false;
            socklen_t size = sizeof(any);
            getsockname(m_ClientSide, (sockaddr*)&any, &size);
            m_Port = ntohs(any.sin_port);
            m_Thread = std::thread([this] { Run(); });
            return true;
        }
        bool ConnectTo(uint16_t serverPort)
        {
            sockaddr_in server = {};
            server.sin_family = AF_INET;
            server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            server.sin_port = htons(serverPort);
            const bool connected = connect(m_ServerSide, (sockaddr*)&server, sizeof(server)) == 0;
            m_Connected.store(connected, std::memory_order_release);
            return connected;
        }
        ~CapturingRelay()
        {
            m_Stop = true;
            if (m_Thread.joinable())
                m_Thread.join();
            close(m_ClientSide);
            close(m_ServerSide);
        }
        uint16_t Port() const { return m_Port; }
        std::vector<std::vector<uint8_t> > Datagrams()
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            return m_Datagrams;
        }

    private:
        void Run()
        {
            sockaddr_in client = {};
            socklen_t clientSize = 0;
            uint8_t buffer[65536];
            while (!m_Stop)
            {
                // The server's side is used once it is connected: until then what the client
                // sends is kept only.
                const bool connected = m_Connected.load(std::memory_order_acquire);
                pollfd fds[2] = { { m_ClientSide, POLLIN, 0 }, { m_ServerSide, POLLIN, 0 } };
                if (poll(fds, connected ? 2 : 1, 20) <= 0)
                    continue;
                if (fds[0].revents & POLLIN)
                {
                    clientSize = sizeof(client);
                    const ssize_t n = recvfrom(m_ClientSide, buffer, sizeof(buffer), 0, (sockaddr*)&client, &clientSize);
                    if (n > 0)
                    {
                        Keep(buffer, size_t(n));
                        if (connected)
                            send(m_ServerSide, buffer, size_t(n), 0);
                    }
                }
                if (connected && (fds[1].revents & POLLIN))
                {
                    const ssize_t n = recv(m_ServerSide, buffer, sizeof(buffer), 0);
                    if (n > 0 && clientSize != 0)
                    {
                        Keep(buffer, size_t(n));
                        sendto(m_ClientSide, buffer, size_t(n), 0, (sockaddr*)&client, clientSize);
                    }
                }
            }
        }
        void Keep(const uint8_t* data, size_t n)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Datagrams.emplace_back(data, data + n);
        }
        int m_ClientSide = -1;
        int m_ServerSide = -1;
        uint16_t m_Port = 0;
        std::atomic<bool> m_Stop{ false };
        std::atomic<bool> m_Connected{ false };
        std::thread m_Thread;
        std::mutex m_Mutex;
        std::vector<std::vector<uint8_t> > m_Datagrams;
    };

    struct PairRun
    {
        std::string serverLog, clientLog, laterClientLog;
        int serverCode = -1, clientCode = -1;
        std::vector<std::vector<uint8_t> > wire;
    };

    // Runs the master server on 127.0.0.1 until it is stopped.
    class MasterServerThread
    {
    public:
        uint16_t Start()
        {
            const uint16_t port = m_Service.Start(32, std::string(), false, true);
            if (port != 0)
                m_Thread = std::thread([this] {
                    while (!m_Stop)
                    {
                        m_Service.Update();
                        usleep(2000);
                    }
                });
            return port;
        }
        ~MasterServerThread()
        {
            m_Stop = true;
            if (m_Thread.joinable())
                m_Thread.join();
        }

    private:
        NetworkKit::MasterServerService m_Service;
        std::atomic<bool> m_Stop{ false };
        std::thread m_Thread;
    };

    // The first client connects through the capturing relay. With a later client the server
    // registers at the test's master server and serves two players; the later client joins once
    // the first has left, through the server's row in the host list.
    PairRun RunPair(const std::string& name, const std::string& serverPassword, const std::string& clientPassword, bool laterClient = false)
    {
        PairRun run;
        MasterServerThread master;
        const uint16_t masterPort = laterClient ? master.Start() : 0;
        EXPECT_TRUE(!laterClient || masterPort != 0);
        // A folder of this process: the same test may run in another process meanwhile.
        const std::string folder = ::testing::TempDir() + name + "-" + std::to_string(getpid());
        system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
        const pid_t server = SpawnNetworkRole("server", folder, serverPassword, laterClient ? 2 : 1, masterPort);
        EXPECT_GT(server, 0);
        CapturingRelay relay;
        const bool listening = relay.Listen();
        EXPECT_TRUE(listening);
        // The client starts up beside the server and connects through the relay once it serves.
        const pid_t client = listening ? SpawnNetworkRole("client:" + std::to_string(relay.Port()), folder, clientPassword) : -1;
        const std::string port = server > 0 ? WaitForServerPort(server, folder) : std::string();
        const bool relayed = listening && !port.empty() && relay.ConnectTo(uint16_t(atoi(port.c_str())));
        EXPECT_TRUE(relayed) << "server port: " << port << "\n" << ReadTextFile(folder + "/server.log");
        if (!relayed && client > 0)
            kill(client, SIGKILL);
        run.clientCode = client > 0 ? WaitForChild(client, 90) : -1;
        if (laterClient && client > 0)
        {
            const std::string later = folder + "/later";
            system(("mkdir -p '" + later + "'").c_str());
            const pid_t second = SpawnNetworkRole("client", later, clientPassword, 1, masterPort);
            const int code = second > 0 ? WaitForChild(second, 90) : -1;
            EXPECT_EQ(0, code);
            run.laterClientLog = ReadTextFile(later + "/client.log");
        }
        // No client got in: nobody leaves, so the server is told to stop.
        if (ReadTextFile(folder + "/server.log").find("network OnPlayerConnected") == std::string::npos)
            StopNetworkServer(folder);
        run.serverCode = WaitForChild(server, 90);
        run.wire = relay.Datagrams();
        run.serverLog = ReadTextFile(folder + "/server.log");
        run.clientLog = ReadTextFile(folder + "/client.log");
        system(("rm -rf '" + folder + "'").c_str());
        return run;
    }

    size_t Find(const std::string& log, const std::string& text) { return log.find(text); }

    bool Contains(const std::vector<uint8_t>& datagram, const std::string& text)
    {
        return std::search(datagram.begin(), datagram.end(), text.begin(), text.end()) != datagram.end();
    }
}

// The role a spawned child plays; skipped when run by hand or in the whole program's run.
TEST(PlayerNetworkEndToEnd, RoleChild)
{
    const char* roleValue = getenv("KESTO_NET_ROLE");
    const std::string role = roleValue != nullptr ? roleValue : "";
    if (role.empty())
        GTEST_SKIP() << "runs only as a child of the two-player tests";
    const char* folderValue = getenv("KESTO_NET_FOLDER");
    const std::string folder = folderValue != nullptr ? folderValue : "";
    if (role == "server")
        RunServer(folder);
    RunClient(folder);
}

TEST(PlayerNetworkEndToEnd, AClientJoinsAServerAndLeavesAndBothScriptsHearIt)
{
    // The server keeps a password, which seals the link by itself; the client knows it.
    const std::string password = "HarborLantern-2290";
    const PairRun run = RunPair("e2e-network", password, password);
    EXPECT_EQ(0, run.clientCode) << run.clientLog;
    EXPECT_EQ(0, run.serverCode) << run.serverLog;
    const size_t initialized = Find(run.serverLog, "network OnServerInitialized player=0");
    const size_t joined = Find(run.serverLog, "network OnPlayerConnected player=1");
    const size_t left = Find(run.serverLog, "network OnPlayerDisconnected player=1");
    ASSERT_NE(std::string::npos, initialized) << run.serverLog;
    ASSERT_NE(std::string::npos, joined) << run.serverLog << "\nclient log:\n" << run.clientLog;
    ASSERT_NE(std::string::npos, left) << run.serverLog << "\nclient log:\n" << run.clientLog;
    EXPECT_LT(initialized, joined);
    EXPECT_LT(joined, left);
    // The server's script started it, and counted its one connection when the client came in.
    const size_t started = Find(run.serverLog, "network InitializeServer result=0 Network.isServer=True");
    ASSERT_NE(std::string::npos, started) << run.serverLog;
    EXPECT_LT(started, joined);
    EXPECT_NE(std::string::npos, Find(run.serverLog.substr(joined), "network Network.connections.Length=1")) << run.serverLog;
    EXPECT_EQ(std::string::npos, Find(run.clientLog, "network InitializeServer")) << run.clientLog;
    EXPECT_NE(std::string::npos, Find(run.clientLog, "network OnConnectedToServer")) << run.clientLog;
    // Each script heard the other's greeting from its sender; the client left after three values
    // and its own disconnection told its script, and the server quit once it had gone.
    EXPECT_NE(std::string::npos, Find(run.clientLog, "network RPC SampleGreeting from-server 1 sender=0 ")) << run.clientLog;
    EXPECT_NE(std::string::npos, Find(run.serverLog, "network RPC SampleGreeting from-client 2 sender=1 ")) << run.serverLog;
    EXPECT_LE(3u, Count(run.clientLog, "network state beat=")) << run.clientLog;
    EXPECT_NE(std::string::npos, Find(run.clientLog, "network client disconnects after three values")) << run.clientLog;
    EXPECT_NE(std::string::npos, Find(run.clientLog, "network OnDisconnectedFromServer reason=19")) << run.clientLog;
    EXPECT_NE(std::string::npos, Find(run.serverLog, "network RPC SampleGoodbye sender=1")) << run.serverLog;
    EXPECT_NE(std::string::npos, Find(run.serverLog.substr(left), "network server quits")) << run.serverLog;
    EXPECT_EQ(std::string::npos, Find(run.clientLog, "network OnFailedToConnect"));
    // The call reached the client, yet neither the password nor the call's name crosses in the
    // clear.
    EXPECT_NE(std::string::npos, Find(run.clientLog, "network RPC SampleCall hello 42")) << run.clientLog;
    ASSERT_FALSE(run.wire.empty());
    for (const std::vector<uint8_t>& datagram : run.wire)
    {
        EXPECT_FALSE(Contains(datagram, password));
        EXPECT_FALSE(Contains(datagram, "SampleCall"));
    }
    for (const std::string* log : { &run.serverLog, &run.clientLog })
        EXPECT_EQ(std::string::npos, Find(*log, "HarborLantern"));
}

TEST(PlayerNetworkEndToEnd, AWrongPasswordIsRefusedAndNoPasswordByteIsOnTheWire)
{
    const std::string serverPassword = "LanternMoss-7731";
    const std::string clientPassword = "LanternMoss-7732";
    const PairRun run = RunPair("e2e-network-password", serverPassword, clientPassword);
    EXPECT_EQ(0, run.clientCode) << run.clientLog;
    EXPECT_EQ(0, run.serverCode) << run.serverLog;
    EXPECT_NE(std::string::npos, Find(run.clientLog, "network OnFailedToConnect error=23")) << run.clientLog;
    EXPECT_NE(std::string::npos, Find(run.clientLog, "The remote system is using a password and has refused our connection because we did not set the correct password."));
    EXPECT_EQ(std::string::npos, Find(run.serverLog, "network OnPlayerConnected"));
    EXPECT_EQ(std::string::npos, Find(run.clientLog, "network OnConnectedToServer"));
    ASSERT_FALSE(run.wire.empty());
    for (const std::string& secret : { serverPassword, clientPassword, std::string("LanternMoss") })
        for (const std::vector<uint8_t>& datagram : run.wire)
            EXPECT_EQ(datagram.end(), std::search(datagram.begin(), datagram.end(), secret.begin(), secret.end())) << secret;
    for (const std::string* log : { &run.serverLog, &run.clientLog })
        EXPECT_EQ(std::string::npos, Find(*log, "LanternMoss"));
}

TEST(PlayerNetworkEndToEnd, StatesInstantiationAndBufferedCallsReachEveryClient)
{
    const PairRun run = RunPair("e2e-network-views", "", "", true);
    EXPECT_EQ(0, run.clientCode) << run.clientLog;
    EXPECT_EQ(0, run.serverCode) << run.serverLog;
    // Without a password or security the link stays plain: the call's name is on the wire.
    EXPECT_TRUE(std::any_of(run.wire.begin(), run.wire.end(), [](const std::vector<uint8_t>& datagram) { return Contains(datagram, "SampleCall"); }));
    // The server moves the observed object by 0.25 a frame on y = 7; the client's copy follows.
    for (const std::string* log : { &run.clientLog, &run.laterClientLog })
    {
        std::vector<float> xs;
        const std::string key = "network view position=";
        for (size_t at = log->find(key); at != std::string::npos; at = log->find(key, at + 1))
        {
            float x = 0, y = 0;
            ASSERT_EQ(2, sscanf(log->c_str() + at + key.size(), "%f,%f", &x, &y));
            if (y == 0)
                continue; // the scene's own place, before the first state arrived
            EXPECT_EQ(7.0f, y);
            xs.push_back(x);
        }
        ASSERT_GE(xs.size(), 3u) << *log;
        for (size_t i = 1; i < xs.size(); ++i)
            EXPECT_GT(xs[i], xs[i - 1]);
        // The second scene view observes the script: the server's frame count reaches the
        // client's copy through its state callback, rising.
        std::vector<int> beats;
        const std::string beatKey = "network state beat=";
        for (size_t at = log->find(beatKey); at != std::string::npos; at = log->find(beatKey, at + 1))
            beats.push_back(atoi(log->c_str() + at + beatKey.size()));
        ASSERT_GE(beats.size(), 3u) << *log;
        for (size_t i = 1; i < beats.size(); ++i)
            EXPECT_GT(beats[i], beats[i - 1]);
        EXPECT_NE(std::string::npos, Find(*log, "network OnNetworkInstantiate Sample Network Prefab(Clone)")) << *log;
        // The call runs once on each peer, the later client's from the server's buffer.
        EXPECT_EQ(1u, Count(*log, "network RPC SampleCall hello 42")) << *log;
    }
    EXPECT_EQ(1u, Count(run.serverLog, "network RPC SampleCall hello 42")) << run.serverLog;
    EXPECT_EQ(1u, Count(run.serverLog, "network OnNetworkInstantiate Sample Network Prefab(Clone)")) << run.serverLog;
    EXPECT_NE(std::string::npos, Find(run.serverLog, "network OnPlayerConnected player=2")) << run.serverLog;
    // The server's script registered at the master server; the later client's script asked for
    // the host list and connected to the server's row, at the port the server logged.
    EXPECT_NE(std::string::npos, Find(run.serverLog, "network OnMasterServerEvent 3")) << run.serverLog;
    EXPECT_NE(std::string::npos, Find(run.laterClientLog, "network OnMasterServerEvent 4")) << run.laterClientLog;
    const std::string serverPort = NumberAfter(run.serverLog, "network server port=");
    ASSERT_FALSE(serverPort.empty()) << run.serverLog;
    EXPECT_NE(std::string::npos, Find(run.laterClientLog, "network host list row: Sample Game port=" + serverPort + " players=")) << run.laterClientLog;
    // The row counts the server itself, and the first client too when the server's update of its
    // row (due 10 seconds after the registration) went out while the first client was in.
    EXPECT_TRUE(Find(run.laterClientLog, " players=1/5 comment=two players ") != std::string::npos
        || Find(run.laterClientLog, " players=2/5 comment=two players ") != std::string::npos) << run.laterClientLog;
    EXPECT_NE(std::string::npos, Find(run.laterClientLog, "network Connect result=0 ")) << run.laterClientLog;
    EXPECT_NE(std::string::npos, Find(run.laterClientLog, "network OnConnectedToServer")) << run.laterClientLog;
    EXPECT_EQ(std::string::npos, Find(run.clientLog, "network host list row:")) << run.clientLog;
    // The server served two players, then quit.
    EXPECT_NE(std::string::npos, Find(run.serverLog, "network OnPlayerDisconnected player=2")) << run.serverLog;
    EXPECT_NE(std::string::npos, Find(run.serverLog, "network server quits")) << run.serverLog;
}
