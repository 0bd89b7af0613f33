#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include "Platform/NetworkKit/MasterServerService.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTestSupport.h"

// A network manager and the master server client in their slots, on a wall clock the test sets,
// and a master server on 127.0.0.1 that the client points at.
class MasterServerLoopbackTest : public ::testing::Test
{
protected:
    static double& Clock()
    {
        static double s_Clock = 0;
        return s_Clock;
    }
    static double ReadClock() { return Clock(); }

    void SetUp() override
    {
        PrepareNetworkTest();
        Clock() = 1000;
        m_Network = &MakeTestNetworkManager(&ReadClock);
        m_Master = static_cast<MasterServerInterface*>(
            Object::CreateByClassID(MasterServerInterface::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        m_Master->SetWallClock(&ReadClock);
        SetManagerByIndex(kNetworkManager, m_Network);
        SetManagerByIndex(kMasterServerInterface, m_Master);
        m_Port = m_Service.Start();
        ASSERT_NE(0, m_Port);
        m_Master->SetAddress("127.0.0.1");
        m_Master->SetPort(m_Port);
    }

    void TearDown() override
    {
        SetManagerByIndex(kNetworkManager, nullptr);
        SetManagerByIndex(kMasterServerInterface, nullptr);
        DestroyObjectImmediate(m_Master);
        DestroyObjectImmediate(m_Network);
    }

    // Runs the manager, the client and the service until done answers true, five seconds at most.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const uint64_t end = NetworkKit::GetTimeMs() + 5000;
        while (NetworkKit::GetTimeMs() < end)
        {
            m_Network->NetworkUpdate();
            m_Master->NetworkUpdate();
            m_Service.Update();
            if (done())
                return true;
            NetworkKit::SleepMs(1);
        }
        return false;
    }

    NetworkManager* m_Network = nullptr;
    MasterServerInterface* m_Master = nullptr;
    NetworkKit::MasterServerService m_Service;
    uint16_t m_Port = 0;
};
