/*
 * Runs the processes of a network test from the test program and follows their progress through
 * files. SpawnNetworkRole builds a role's environment and hands it to SpawnTestChild, which starts
 * this same program again with one test filtered in. WaitForServerPort then polls the server's log
 * for the port a client role is given, StopNetworkServer leaves the file that makes the server
 * quit, and WaitForChild reaps a child or kills it at the deadline. The master server is a program
 * of its own with a start and stop pair, and the last functions write and read the raw packets of
 * the join.
 */
#include "Classes/PlayerNetworkTestSupport.h"

#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/NetworkKit/Peer.h"
#include "Runtime/Network/NetworkProtocol.h"

#include "Testing/TestTimeScale.h"
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

void WriteFileAtomically(const std::string& path, const std::string& text)
{
    // The text goes to a neighbour file first and takes the real name by a rename, so a process
    // polling the path finds either no new file or the whole text. The inner block matters: it
    // closes and flushes the stream before the rename.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary);
        out << text;
    }
    rename(temporary.c_str(), path.c_str());
}

std::string NumberAfter(const std::string& text, const std::string& key)
{
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return "";
    size_t end = at + key.size();
    // "port=4077" followed by a line break gives "4077"; the same text ending right after the 7
    // gives "", and the caller polls again.
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    // A line still being written may end in the middle of the number.
    return end < text.size() && end > at + key.size() ? text.substr(at + key.size(), end - at - key.size()) : "";
}

pid_t SpawnTestChild(const std::string& filter, std::vector<std::string> environment, const std::string& wrapper)
{
    for (char** e = environ; *e != nullptr; ++e)
        if (strncmp(*e, "KESTO_NET_", 10) != 0 && strncmp(*e, "KESTO_SAMPLE_", 13) != 0)
            environment.push_back(*e);
    std::vector<char*> envp;
    // envp points into the strings themselves, so the environment must not grow or change after
    // this loop.
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filterArgument = "--gtest_filter=" + filter;
    std::vector<char*> argv = { self.data(), filterArgument.data(), nullptr };
    std::string shell = "/bin/sh", dashC = "-c", command;
    if (!wrapper.empty())
    {
        // The path is resolved here because under the wrapper /proc/self/exe would name the shell
        // or the tool instead of this program.
        char program[4096] = {};
        const ssize_t n = readlink(self.c_str(), program, sizeof(program) - 1);
        // With exec the tool replaces the shell and keeps its pid, so a later kill or waitpid
        // reaches the tool itself.
        command = "exec " + wrapper + " '" + std::string(program, size_t(n > 0 ? n : 0)) + "' " + filterArgument;
        argv = { shell.data(), dashC.data(), command.data(), nullptr };
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

pid_t SpawnNetworkRole(const std::string& role, const std::string& folder, const std::string& password, int players, uint16_t master,
    const std::vector<std::string>& extra)
{
    // A role such as "client:4077" is of the kind "client"; the full role with its port travels in
    // KESTO_SAMPLE_NETWORK.
    const std::string kind = role == "server" ? "server" : "client";
    std::vector<std::string> environment = { "KESTO_NET_ROLE=" + kind,
        "KESTO_NET_FOLDER=" + folder, "KESTO_SAMPLE_NETWORK=" + role, "KESTO_SAMPLE_PASSWORD=" + password,
        "KESTO_SAMPLE_PLAYERS=" + std::to_string(players) };
    if (master != 0)
        environment.push_back("KESTO_SAMPLE_MASTER_PORT=" + std::to_string(master));
    environment.insert(environment.end(), extra.begin(), extra.end());
    return SpawnTestChild("PlayerNetworkEndToEnd.RoleChild", environment);
}

int WaitForChild(pid_t pid, int seconds)
{
    // Fifty polls of 20 ms make a second: a scaled deadline of 10 seconds is 500 polls.
    for (int i = 0; i < Testing::ScaledSeconds(seconds) * 50; ++i)
    {
        int status = 0;
        // A child ended by a signal has no exit code and answers -1, just as one killed at the
        // deadline does.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    // The killed child is still reaped, or it would stay behind as a zombie.
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string WaitForServerPort(pid_t server, const std::string& folder)
{
    std::string port;
    for (int i = 0; i < Testing::ScaledSeconds(60) * 50 && port.empty(); ++i)
    {
        port = NumberAfter(ReadTextFile(folder + "/server.log"), "network server port=");
        if (port.empty())
        {
            // A server that ended will log no port any more. This call reaps it, so its pid must
            // not be waited for again.
            if (waitpid(server, nullptr, WNOHANG) == server)
                break;
            usleep(20000);
        }
    }
    return port;
}

void StopNetworkServer(const std::string& folder)
{
    WriteFileAtomically(folder + "/client-done", "done");
}

uint16_t StartMasterServer(const std::string& folder, pid_t& pid)
{
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    std::string program = n > 0 ? std::string(self, size_t(n)) : std::string();
    program = program.substr(0, program.rfind('/') + 1) + "KestoMasterServer";
    const std::string output = folder + "/master.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's standard output becomes the file that the loop below polls for the port.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string seconds = std::to_string(Testing::ScaledSeconds(120));
    std::vector<char*> argv = { program.data(), seconds.data(), nullptr };
    pid = -1;
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    std::string port;
    for (int i = 0; started && i < Testing::ScaledSeconds(10) * 50 && port.empty(); ++i)
    {
        port = NumberAfter(ReadTextFile(output), "master server port=");
        if (port.empty())
            usleep(20000);
    }
    // Without a port the text is empty and atoi gives the 0 that means failure.
    return uint16_t(atoi(port.c_str()));
}

void StopMasterServer(pid_t pid)
{
    // Signal 0 delivers nothing and only tells whether the pid still exists.
    EXPECT_EQ(0, kill(pid, 0));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // Dying from SIGTERM itself would fail here: the program has to handle the signal and exit
    // with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::string FreshFolder(const std::string& name)
{
    const std::string folder = ::testing::TempDir() + name + "-" + std::to_string(getpid());
    system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    return folder;
}

uint8_t MessageNumberOf(const NetworkKit::Packet& packet)
{
    const uint8_t* bytes = packet.data();
    if (packet.length() == 0)
        return 0;
    // The time stamp's ID byte and its 8 bytes of time come first, so the message number is byte
    // 9.
    return packet.length() > 9 && bytes[0] == NetworkKit::kIDTimestamp ? bytes[9] : bytes[0];
}

void SendClientInit(NetworkKit::Peer& peer, const NetworkKit::SystemAddress& server)
{
    NetworkKit::BitStream init;
    init.WriteUInt8(kClientInit);
    init.WriteInt32(1);
    peer.Send(init, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, server, false);
}

bool ReadServerInitReply(const NetworkKit::Packet& packet, ServerInitReply& reply)
{
    if (MessageNumberOf(packet) != kServerInitReply)
        return false;
    NetworkKit::BitStream in(packet.data(), packet.length());
    int32_t ignored = 0, count = 0;
    in.IgnoreBits(8);
    if (!in.ReadInt32(ignored) || !in.ReadInt32(ignored) || !in.ReadInt32(reply.playerID) || !in.ReadInt32(reply.batchSize) || !in.ReadInt32(count))
        return false;
    // Batches are appended, so the caller passes a fresh reply. A count larger than the data ends
    // in a failed read and false, with the reply partly filled.
    for (int32_t i = 0; i < count; ++i)
    {
        uint32_t batch = 0;
        if (!in.ReadUInt32(batch))
            return false;
        reply.batches.push_back(batch);
    }
    return true;
}
