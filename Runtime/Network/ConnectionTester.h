#pragma once

#include <cstdint>
#include "Platform/NetworkKit/NatTypeDetection.h"
#include "Platform/NetworkKit/Peer.h"

// Tells whether this peer can be reached from outside and which address translation it sits
// behind, with the help of a connection tester: results -2 (error, retried after 60 seconds),
// -1 (running), 2 to 8 (see TestResultOfNatType).
class ConnectionTester
{
public:
    typedef double WallClock();
    ConnectionTester(const NetworkKit::SystemAddress& address, WallClock* clock);
    ~ConnectionTester();

    void SetAddress(const NetworkKit::SystemAddress& address);
    const NetworkKit::SystemAddress& GetAddress() const { return m_Address; }
    int GetStatus() const { return m_Status; }
    int GetTestKind() const { return m_TestKind; }
    // A test step; answers the status.
    int RunTest(bool forceNatTest);
    // Once a frame: takes the tester peer's messages; answers the status.
    int Update();
    // The tester reached the game port (17 on the game peer from the tester's address).
    void ReachedGamePort();

    // Kit NAT types 0-4 to results; -1 for any other type.
    static int TestResultOfNatType(int natType);

private:
    void EndTest(int status);
    int Now() const { return int(m_WallClock()); }

    int m_Status;
    int m_TestKind;
    NetworkKit::Peer* m_Peer;
    NetworkKit::NatTypeDetectionClient m_Detection;
    NetworkKit::SystemAddress m_Address;
    int m_TestStart;
    WallClock* m_WallClock;
};
