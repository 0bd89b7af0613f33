#pragma once
// Strangers that start connections and never finish them, as an attacker outside would: bare
// transport sockets that connect to a host, take the kit's hello and never answer it, each
// starting afresh from a new port at its own period. They run on a thread of their own, so that
// the test services its peers at a game's frame rate meanwhile.
#include <atomic>
#include <cstdint>
#include <enet/enet.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "Platform/NetworkKit/TransportMemory.h"

namespace NetworkKit
{
class HandshakeFlood
{
public:
    // Sockets connecting to the port on 127.0.0.1, spread over the source addresses in turn (each
    // a loopback address such as "127.0.0.2"), each connecting afresh every periodMs: sockets
    // * 1000 / periodMs attempts a second.
    HandshakeFlood(uint16_t port, const std::vector<std::string>& sources, int sockets, int periodMs)
        : m_Port(port), m_Sources(sources), m_Sockets(sockets), m_PeriodMs(periodMs > 0 ? periodMs : 1)
    {
        InitializeTransport();
        m_StartMs = enet_time_get();
        m_Thread = std::thread([this] { Run(); });
    }
    ~HandshakeFlood() { Stop(); }
    HandshakeFlood(const HandshakeFlood&) = delete;
    HandshakeFlood& operator=(const HandshakeFlood&) = delete;

    void Stop()
    {
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    // Connections started so far, and those the host's transport answered; the attempts a
    // second since the strangers started.
    uint64_t GetAttempts() const { return m_Attempts.load(); }
    uint64_t GetAnswered() const { return m_Answered.load(); }
    double GetAttemptsPerSecond() const
    {
        const uint32_t elapsed = enet_time_get() - m_StartMs;
        return elapsed > 0 ? double(GetAttempts()) * 1000.0 / double(elapsed) : 0.0;
    }

private:
    struct Stranger
    {
        ENetHost* host = nullptr;
        uint32_t source = 0;
        uint32_t nextMs = 0;
        bool answered = false;
    };

    void Restart(Stranger& stranger)
    {
        // A socket closed without a word: the host hears nothing of it leaving.
        if (stranger.host != nullptr)
            enet_host_destroy(stranger.host);
        ENetAddress bind;
        bind.host = stranger.source;
        bind.port = 0;
        stranger.host = enet_host_create(&bind, 1, 2, 0, 0);
        stranger.answered = false;
        if (stranger.host == nullptr)
            return;
        ENetAddress target;
        enet_address_set_host_ip(&target, "127.0.0.1");
        target.port = m_Port;
        if (enet_host_connect(stranger.host, &target, 2, 0) != nullptr)
        {
            ++m_Attempts;
            enet_host_flush(stranger.host);
        }
    }

    void Run()
    {
        std::vector<Stranger> strangers(size_t(m_Sockets > 0 ? m_Sockets : 0));
        const uint32_t start = m_StartMs;
        for (size_t i = 0; i < strangers.size(); ++i)
        {
            ENetAddress source;
            enet_address_set_host_ip(&source, m_Sources.empty() ? "127.0.0.2" : m_Sources[i % m_Sources.size()].c_str());
            strangers[i].source = source.host;
            // Spread over the period, so that the attempts come steadily.
            strangers[i].nextMs = start + uint32_t(uint64_t(i) * uint64_t(m_PeriodMs) / strangers.size());
        }
        while (!m_Stop)
        {
            const uint32_t now = enet_time_get();
            for (Stranger& stranger : strangers)
            {
                if (int32_t(now - stranger.nextMs) >= 0)
                {
                    Restart(stranger);
                    stranger.nextMs += uint32_t(m_PeriodMs);
                }
                ENetEvent event;
                while (stranger.host != nullptr && enet_host_service(stranger.host, &event, 0) > 0)
                {
                    if (event.type == ENET_EVENT_TYPE_CONNECT && !stranger.answered)
                    {
                        stranger.answered = true;
                        ++m_Answered;
                    }
                    else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                        enet_packet_destroy(event.packet);
                }
            }
            usleep(1000);
        }
        for (Stranger& stranger : strangers)
            if (stranger.host != nullptr)
                enet_host_destroy(stranger.host);
    }

    uint16_t m_Port;
    std::vector<std::string> m_Sources;
    int m_Sockets;
    int m_PeriodMs;
    uint32_t m_StartMs = 0;
    std::atomic<bool> m_Stop{ false };
    std::atomic<uint64_t> m_Attempts{ 0 };
    std::atomic<uint64_t> m_Answered{ 0 };
    std::thread m_Thread;
};
} // namespace NetworkKit
