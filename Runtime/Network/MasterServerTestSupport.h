#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <functional>
#include "Platform/NetworkKit/MasterServerService.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Testing/TestTimeScale.h"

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

    // Runs the manager, the client and the service until done answers true, five seconds at most
    // (times the build's time scale).
    bool PumpUntil(const std::function<bool()>& done)
    {
        const uint64_t end = NetworkKit::GetTimeMs() + 5000u * uint64_t(Testing::TimeScale());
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

// A cell of a master-server table.
inline NetworkKit::TableCell MakeTestTableCell(const char* column, uint8_t type, bool present = true)
{
    NetworkKit::TableCell cell;
    cell.column = column;
    cell.type = type;
    cell.present = present;
    return cell;
}

// A host-list answer row: the master's four cells, the host's eight and the identity "77"; the
// address cell holds "10.0.0.7" when it has room for it (16 bytes or more).
inline NetworkKit::TableRow MakeTestHostRow(const std::string& name, size_t addressBytes, double port)
{
    NetworkKit::TableRow row;
    for (int i = 0; i < 4; ++i)
        row.cells.push_back(MakeTestTableCell("own", NetworkKit::kCellNumber, false));
    row.cells.push_back(MakeTestTableCell("NAT", NetworkKit::kCellNumber));
    NetworkKit::TableCell game = MakeTestTableCell("Game name", NetworkKit::kCellText, !name.empty());
    game.text = name;
    row.cells.push_back(game);
    NetworkKit::TableCell players = MakeTestTableCell("Connected players", NetworkKit::kCellNumber);
    players.number = 2;
    row.cells.push_back(players);
    row.cells.push_back(MakeTestTableCell("Player limit", NetworkKit::kCellNumber));
    row.cells.push_back(MakeTestTableCell("Password protected", NetworkKit::kCellNumber));
    NetworkKit::TableCell ip = MakeTestTableCell("IP address", NetworkKit::kCellBytes);
    ip.bytes.assign(addressBytes, 0);
    const char* first = "10.0.0.7";
    if (addressBytes >= 16)
        memcpy(ip.bytes.data(), first, strlen(first));
    row.cells.push_back(ip);
    NetworkKit::TableCell portCell = MakeTestTableCell("Port", NetworkKit::kCellNumber);
    portCell.number = port;
    row.cells.push_back(portCell);
    row.cells.push_back(MakeTestTableCell("Comment", NetworkKit::kCellText, false));
    NetworkKit::TableCell guid = MakeTestTableCell("Identity", NetworkKit::kCellText);
    guid.text = "77";
    row.cells.push_back(guid);
    return row;
}

// A packet of the stream's bytes.
inline NetworkKit::Packet MakeTestPacket(const NetworkKit::BitStream& stream)
{
    NetworkKit::Packet packet;
    packet.bytes.assign(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    return packet;
}
