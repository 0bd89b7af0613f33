#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/NetworkKit/MasterServerService.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>
#include "Runtime/iPhone/ShellPlayer.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Two players on the sample data, each its own process through the real entry: a server and a
// client on 127.0.0.1. The server's sample network script starts the server (asked through
// KESTO_SAMPLE_NETWORK=server) and registers it at the test's master server when there is one;
// the rest of the first calls a script would make (connect, instantiate the network prefab,
// call the scene view's remote method) are made natively; the sample scene's network scripts
// log what the scene receives.

extern char** environ;

namespace
{
    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    void WriteFileAtomically(const std::string& path, const std::string& text)
    {
        const std::string temporary = path + ".part";
        {
            std::ofstream out(temporary);
            out << text;
        }
        rename(temporary.c_str(), path.c_str());
    }

    std::string Env(const char* name)
    {
        const char* value = getenv(name);
        return value != nullptr ? value : "";
    }

    void QuitSoon()
    {
        SetHeadlessPlayerQuitAfterFrames(GetHeadlessPlayerFrameCount() + 2);
    }

    const int kChildFrames = 3000;
    // The frames the server's script has to start it.
    const int kServerStartFrames = 30;

    size_t Count(const std::string& text, const std::string& what)
    {
        size_t count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }

    // What a script would do once its first client is in: instantiate the network prefab and call
    // the scene view's remote method for everyone, buffered.
    void GreetFirstClient(NetworkManager& network)
    {
        if (!network.GetAssetToPrefab().empty())
            if (Kesto::GameObject* prefab = network.GetAssetToPrefab().begin()->second)
                network.Instantiate(*prefab, Vector3f(0, 50, 0), Quaternionf(), 0);
        NetworkView* view = network.ViewIDToNetworkView(NetworkViewID::Scene(0, 1));
        if (view == nullptr)
            return;
        int32_t number = 42;
        std::vector<ScriptingObjectPtr> arguments = { reinterpret_cast<MonoObject*>(mono_string_new(mono_domain_get(), "hello")),
            mono_value_box(mono_domain_get(), mono_get_int32_class(), &number) };
        view->RPC("SampleCall", 6, arguments);
    }

    // The server: starts at the first frame, writes its port, greets its first client, quits once
    // every client has left.
    [[noreturn]] void RunServer(const std::string& folder, const std::string& password)
    {
        const std::string log = folder + "/server.log";
        static bool greeted = false;
        const size_t clients = size_t(std::max(1, atoi(Env("KESTO_NET_CLIENTS").c_str())));
        RunSamplePlayerWithFrameHookAndExit(log, kChildFrames, [folder, password, log, clients](unsigned long long frame) {
            NetworkManager* network = GetNetworkManagerPtr();
            if (network == nullptr)
                return;
            // The sample network script starts the server at its start; its port is told once
            // the manager serves.
            static bool announced = false;
            if (frame == 1)
                network->SetIncomingPassword(password);
            if (!announced && (network->IsServer() || frame >= kServerStartFrames))
            {
                announced = true;
                WriteFileAtomically(folder + "/server-port", network->IsServer() ? std::to_string(network->GetLocalPort()) : "failed");
            }
            if (frame % 5 == 0)
            {
                const std::string text = ReadFile(log);
                if (!greeted && text.find("network OnPlayerConnected player=1") != std::string::npos)
                {
                    greeted = true;
                    GreetFirstClient(*network);
                }
                if (Count(text, "network OnPlayerDisconnected") >= clients || ReadFile(folder + "/client-done") == "done")
                    QuitSoon();
            }
        });
    }

    // The client: connects once the port is known, stays a few frames, then quits.
    [[noreturn]] void RunClient(const std::string& folder, const std::string& password)
    {
        const std::string log = folder + "/client.log";
        static bool connected = false;
        static unsigned long long doneAt = 0;
        RunSamplePlayerWithFrameHookAndExit(log, kChildFrames, [folder, password, log](unsigned long long frame) {
            NetworkManager* network = GetNetworkManagerPtr();
            if (network == nullptr)
                return;
            if (!connected)
            {
                const std::string port = ReadFile(folder + "/connect-port");
                if (port.empty())
                    return;
                connected = true;
                // Thirty seconds of attempts: a loaded machine may answer late.
                network->SetConnectRetry(150, 200);
                network->Connect("127.0.0.1", atoi(port.c_str()), 0, password);
                return;
            }
            if (doneAt == 0 && frame % 5 == 0)
            {
                const std::string text = ReadFile(log);
                // Stays until the call arrived and the view's copy moved, or a while at most.
                static unsigned long long connectedAt = 0;
                if (connectedAt == 0 && text.find("network OnConnectedToServer") != std::string::npos)
                    connectedAt = frame;
                // The first client asks the master server for the hosts once the server is listed.
                static bool asked = false;
                MasterServerInterface* master = GetMasterServerInterfacePtr();
                const int masterPort = atoi(Env("KESTO_NET_MASTER").c_str());
                if (!asked && master != nullptr && masterPort != 0 && ReadFile(folder + "/server.log").find("network OnMasterServerEvent 3") != std::string::npos)
                {
                    asked = true;
                    master->SetAddress("127.0.0.1");
                    master->SetPort(masterPort);
                    master->RequestHostList("KestoSample");
                }
                static bool listed = false;
                if (!listed && master != nullptr && !master->PollHostList().empty())
                {
                    listed = true;
                    for (const HostData& host : master->PollHostList())
                        LogString(("host list row: " + host.gameName + " port=" + std::to_string(host.port) + " players=" + std::to_string(host.connectedPlayers)
                            + "/" + std::to_string(host.playerLimit) + " comment=" + host.comment).c_str());
                }
                const bool heard = text.find("network RPC SampleCall") != std::string::npos
                    && Count(text, "network view position=") >= 3 && Count(text, "network state beat=") >= 3 && (masterPort == 0 || Env("KESTO_NET_FIRST").empty() || listed);
                if (connectedAt != 0 && (heard || frame > connectedAt + 600))
                    doneAt = frame + 10;
                if (text.find("network OnFailedToConnect") != std::string::npos)
                {
                    // The server has no client to see leave: it is told to stop.
                    WriteFileAtomically(folder + "/client-done", "done");
                    doneAt = frame + 1;
                }
            }
            if (doneAt != 0 && frame == doneAt)
                QuitSoon();
        });
    }

    // Forwards datagrams between the client and the server and keeps every one.
    class CapturingRelay
    {
    public:
        bool Start(uint16_t serverPort)
        {
            m_ClientSide = socket(AF_INET, SOCK_DGRAM, 0);
            m_ServerSide = socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in any = {};
            any.sin_family = AF_INET;
            any.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            sockaddr_in server = any;
            server.sin_port = htons(serverPort);
            if (m_ClientSide < 0 || m_ServerSide < 0 || bind(m_ClientSide, (sockaddr*)&any, sizeof(any)) != 0
                || connect(m_ServerSide, (sockaddr*)&server, sizeof(server)) != 0)
                return false;
            socklen_t size = sizeof(any);
            getsockname(m_ClientSide, (sockaddr*)&any, &size);
            m_Port = ntohs(any.sin_port);
            m_Thread = std::thread([this] { Run(); });
            return true;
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
                pollfd fds[2] = { { m_ClientSide, POLLIN, 0 }, { m_ServerSide, POLLIN, 0 } };
                if (poll(fds, 2, 20) <= 0)
                    continue;
                if (fds[0].revents & POLLIN)
                {
                    clientSize = sizeof(client);
                    const ssize_t n = recvfrom(m_ClientSide, buffer, sizeof(buffer), 0, (sockaddr*)&client, &clientSize);
                    if (n > 0)
                    {
                        Keep(buffer, size_t(n));
                        send(m_ServerSide, buffer, size_t(n), 0);
                    }
                }
                if (fds[1].revents & POLLIN)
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
        std::thread m_Thread;
        std::mutex m_Mutex;
        std::vector<std::vector<uint8_t> > m_Datagrams;
    };

    pid_t SpawnRole(const char* role, const std::string& folder, const std::string& password, int clients = 1, uint16_t master = 0, bool first = true)
    {
        const std::string filter = "--gtest_filter=PlayerNetworkEndToEnd.RoleChild";
        std::vector<std::string> environment = { std::string("KESTO_NET_ROLE=") + role, "KESTO_NET_FOLDER=" + folder,
            "KESTO_NET_PASSWORD=" + password, "KESTO_NET_CLIENTS=" + std::to_string(clients),
            "KESTO_NET_MASTER=" + std::to_string(master) };
        if (first)
            environment.push_back("KESTO_NET_FIRST=1");
        if (strcmp(role, "server") == 0)
        {
            environment.push_back("KESTO_SAMPLE_NETWORK=server");
            // The server's script registers at the master server itself.
            if (master != 0)
                environment.push_back("KESTO_SAMPLE_MASTER_PORT=" + std::to_string(master));
        }
        for (char** e = environ; *e != nullptr; ++e)
            if (strncmp(*e, "KESTO_NET_", 10) != 0 && strncmp(*e, "KESTO_SAMPLE_NETWORK=", 21) != 0 && strncmp(*e, "KESTO_SAMPLE_MASTER_PORT=", 25) != 0)
                environment.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe";
        std::vector<char*> argv = { self.data(), const_cast<char*>(filter.c_str()), nullptr };
        pid_t pid = -1;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0)
            return -1;
        return pid;
    }

    // Waits for the child; kills it after the deadline. Answers its exit code (-1: killed).
    int WaitFor(pid_t pid, int seconds)
    {
        for (int i = 0; i < seconds * 50; ++i)
        {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            usleep(20000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    struct PairRun
    {
        std::string serverLog, clientLog, laterClientLog;
        int serverCode = -1, clientCode = -1;
        std::vector<std::vector<uint8_t> > wire;
    };

    // With a later client, a second client joins once the first has left.
    // Runs the master server on 127.0.0.1 until it is stopped.
    class MasterServerThread
    {
    public:
        uint16_t Start()
        {
            const uint16_t port = m_Service.Start();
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

    PairRun RunPair(const std::string& name, const std::string& serverPassword, const std::string& clientPassword, bool laterClient = false)
    {
        PairRun run;
        MasterServerThread master;
        const uint16_t masterPort = laterClient ? master.Start() : 0;
        const std::string folder = ::testing::TempDir() + name;
        system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
        const pid_t server = SpawnRole("server", folder, serverPassword, laterClient ? 2 : 1, masterPort);
        EXPECT_GT(server, 0);
        std::string port;
        for (int i = 0; i < 3000 && (port.empty() || port == "failed"); ++i)
        {
            port = ReadFile(folder + "/server-port");
            if (port.empty())
                usleep(20000);
            if (port == "failed")
                break;
        }
        CapturingRelay relay;
        const bool relayed = !port.empty() && port != "failed" && relay.Start(uint16_t(atoi(port.c_str())));
        EXPECT_TRUE(relayed) << "server port: " << port;
        const pid_t client = relayed ? SpawnRole("client", folder, clientPassword, 1, masterPort) : -1;
        if (client > 0)
            WriteFileAtomically(folder + "/connect-port", std::to_string(relay.Port()));
        run.clientCode = client > 0 ? WaitFor(client, 90) : -1;
        if (laterClient && client > 0)
        {
            const std::string later = folder + "/later";
            system(("mkdir -p '" + later + "'").c_str());
            const pid_t second = SpawnRole("client", later, clientPassword, 1, masterPort, false);
            if (second > 0)
                WriteFileAtomically(later + "/connect-port", port);
            const int code = second > 0 ? WaitFor(second, 90) : -1;
            EXPECT_EQ(0, code);
            run.laterClientLog = ReadFile(later + "/client.log");
        }
        if (client <= 0)
            WriteFileAtomically(folder + "/client-done", "done");
        run.serverCode = WaitFor(server, 90);
        run.wire = relay.Datagrams();
        run.serverLog = ReadFile(folder + "/server.log");
        run.clientLog = ReadFile(folder + "/client.log");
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
    const std::string role = Env("KESTO_NET_ROLE");
    if (role.empty())
        GTEST_SKIP() << "runs only as a child of the two-player tests";
    const std::string folder = Env("KESTO_NET_FOLDER");
    if (role == "server")
        RunServer(folder, Env("KESTO_NET_PASSWORD"));
    RunClient(folder, Env("KESTO_NET_PASSWORD"));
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
    ASSERT_NE(std::string::npos, joined) << run.serverLog;
    ASSERT_NE(std::string::npos, left) << run.serverLog;
    EXPECT_LT(initialized, joined);
    EXPECT_LT(joined, left);
    // The server's script started it, and counted its one connection when the client came in.
    const size_t started = Find(run.serverLog, "network InitializeServer result=0 Network.isServer=True");
    ASSERT_NE(std::string::npos, started) << run.serverLog;
    EXPECT_LT(started, joined);
    EXPECT_NE(std::string::npos, Find(run.serverLog.substr(joined), "network Network.connections.Length=1")) << run.serverLog;
    EXPECT_EQ(std::string::npos, Find(run.clientLog, "network InitializeServer")) << run.clientLog;
    EXPECT_NE(std::string::npos, Find(run.clientLog, "network OnConnectedToServer")) << run.clientLog;
    // The client's own quit tells its script that it left.
    EXPECT_NE(std::string::npos, Find(run.clientLog, "network OnDisconnectedFromServer reason=19")) << run.clientLog;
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
    // The server registered at the master server; the first client's host list holds its row.
    EXPECT_NE(std::string::npos, Find(run.serverLog, "network OnMasterServerEvent 3")) << run.serverLog;
    EXPECT_NE(std::string::npos, Find(run.clientLog, "network OnMasterServerEvent 4")) << run.clientLog;
    EXPECT_NE(std::string::npos, Find(run.clientLog, "host list row: Sample Game port=")) << run.clientLog;
    // The row counts the server itself, and the first client too once the server's update (due
    // 10 seconds after the registration) went out before the query.
    EXPECT_TRUE(Find(run.clientLog, " players=1/5 comment=two players") != std::string::npos
        || Find(run.clientLog, " players=2/5 comment=two players") != std::string::npos) << run.clientLog;
}
