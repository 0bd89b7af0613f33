/*
 * Tests how reachable this machine is by talking to a remote tester, one test at a time. RunTest
 * starts the peer, connects and returns; Update has to be called repeatedly to take in replies,
 * and EndTest records the result and shuts the peer down. m_TestKind tells which test is under way
 * and so how Update answers an accepted connection. m_Status is -1 while undecided, -2 after a
 * failure and otherwise the result.
 */
#include "Runtime/Network/ConnectionTester.h"

#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/LogAssert.h"

using NetworkKit::Packet;

namespace
{
    enum { kNoTest = 0, kNatTest = 1, kPublicAddressTest = 2 };
    // Serves as the time limit of a running test and as the wait before a failed one may be
    // repeated.
    const int kRetrySeconds = 60;

    void Info(const std::string& text)
    {
        if (NetworkManager* manager = GetNetworkManagerPtr())
            manager->InfoLog(text);
    }
}

ConnectionTester::ConnectionTester(const NetworkKit::SystemAddress& address, WallClock* clock)
    : m_Status(-1), m_TestKind(kNoTest), m_Peer(NetworkKit::Peer::Create()), m_Address(address), m_TestStart(0), m_WallClock(clock)
{
    // Lets the detection work on this peer's traffic; Update offers it each packet before looking
    // at it.
    m_Detection.Attach(m_Peer);
}

ConnectionTester::~ConnectionTester()
{
    // Detached first, while the peer it is attached to still exists.
    m_Detection.Detach();
    NetworkKit::Peer::Destroy(m_Peer);
}

// Maps the detected type to a status: 0 gives 2 and 3 gives 5. Values outside 0 to 4 give -1,
// which callers must not store as a result because it also means undecided.
int ConnectionTester::TestResultOfNatType(int natType)
{
    static const int kResults[] = { 2, 7, 8, 5, 6 };
    return natType >= 0 && natType < 5 ? kResults[natType] : -1;
}

// Drops the old result and any running test. The shutdown also ends the connection to the previous
// tester, so the next RunTest connects to the new address.
void ConnectionTester::SetAddress(const NetworkKit::SystemAddress& address)
{
    m_Address = address;
    m_Status = -1;
    m_TestKind = kNoTest;
    if (m_Peer != nullptr && m_Peer->IsActive())
        m_Peer->Shutdown(200);
}

void ConnectionTester::EndTest(int status)
{
    m_Status = status;
    // Ends the loop in Update and lets RunTest start another test.
    m_TestKind = kNoTest;
    if (m_Peer != nullptr && m_Peer->IsActive())
        m_Peer->Shutdown(200);
}

void ConnectionTester::ReachedGamePort()
{
    // 2 is also what TestResultOfNatType gives for type 0.
    EndTest(2);
}

int ConnectionTester::RunTest(bool forceNatTest)
{
    if (m_Status == -2)
    {
        // The wait counts from the start of the failed test, not from its failure. A failure 5 s
        // in blocks retries for 55 s more, while a test that timed out has already used up the
        // wait.
        if (Now() - m_TestStart < kRetrySeconds)
            return -2;
        m_TestStart = Now();
        m_Status = -1;
    }
    // A second call during a test reports undecided and leaves the running test alone.
    if (m_TestKind != kNoTest)
        return -1;
    // EndTest shuts the peer down, so it is started again here when needed; an active peer is
    // kept.
    if (m_Peer == nullptr || (!m_Peer->IsActive() && !m_Peer->Startup(2, 1, 0)))
    {
        LogString("Failed to initialize network connection before NAT test.");
        m_Status = -2;
        return -2;
    }
    m_TestStart = Now();
    if (!HasPublicAddress() || forceNatTest)
    {
        if (!m_Peer->IsConnected(m_Address))
        {
            Info("Connecting to connection tester at " + m_Address.ToString());
            if (!m_Peer->Connect(m_Address.ToString(false).c_str(), m_Address.port, "", 0, 12, 500))
            {
                LogString("Failed to connect to connection tester during NAT test.");
                m_Status = -2;
                return -2;
            }
        }
        m_Status = -1;
        m_TestKind = kNatTest;
        return -1;
    }
    Info("Starting public address connection test.");
    NetworkManager* manager = GetNetworkManagerPtr();
    // The tester is asked to try the local game port, which takes a running server; without one
    // the test ends at once with 4.
    if (manager == nullptr || !manager->IsServer())
    {
        EndTest(4);
        return 4;
    }
    if (!m_Peer->Connect(m_Address.ToString(false).c_str(), m_Address.port, "", 0, 12, 500))
    {
        LogString("Failed to connect the connection tester.");
        m_Status = -2;
        return -2;
    }
    m_Status = -1;
    m_TestKind = kPublicAddressTest;
    return -1;
}

int ConnectionTester::Update()
{
    // Checked before any packet is read, so a tester that goes silent cannot keep the test open.
    if (m_TestKind != kNoTest && Now() - m_TestStart > kRetrySeconds)
    {
        LogString("Timeout during connection test");
        EndTest(-2);
        return m_Status;
    }
    if (m_Peer == nullptr || !m_Peer->IsActive() || m_TestKind == kNoTest)
        return m_Status;
    const std::string from = m_Address.ToString();
    // The condition is checked after every packet: once a case calls EndTest, nothing more is
    // received from the peer it shut down.
    while (m_TestKind != kNoTest)
    {
        std::unique_ptr<Packet> packet = m_Peer->Receive();
        if (!packet)
            break;
        // Messages consumed by the detection do not reach the switch.
        if (m_Detection.TakeMessage(*packet))
            continue;
        // An empty packet becomes -1, which matches no case and is logged by the default branch.
        const int number = packet->length() > 0 ? packet->data()[0] : -1;
        switch (number)
        {
        // Treated like a fresh connection, so the test request still goes out.
        case NetworkKit::kIDAlreadyConnected:
            Info("Already connected to connection tester, attempting to trigger new test.");
            [[fallthrough]];
        case NetworkKit::kIDConnectionRequestAccepted:
            if (m_TestKind == kNatTest)
            {
                Info("Starting NAT connection test.");
                m_Detection.DetectNatType(m_Address);
            }
            else
            {
                NetworkManager* manager = GetNetworkManagerPtr();
                // Port 0 is sent when there is no network manager.
                const int port = manager != nullptr ? manager->GetLocalPort() : 0;
                NetworkKit::BitStream request;
                request.WriteUInt8(NetworkKit::kIDPublicAddressTest);
                request.WriteInt32(port);
                m_Peer->Send(request, NetworkKit::kHighPriority, NetworkKit::kReliable, 0, m_Address, false);
                Info("Connection Tester requesting test on external IP and port " + std::to_string(port));
            }
            break;
        // This and the other connection failures below end with -2, which starts the wait in
        // RunTest.
        case NetworkKit::kIDConnectionAttemptFailed:
            Info("Failed to connect to connection tester at " + from);
            EndTest(-2);
            break;
        case NetworkKit::kIDNoFreeIncomingConnections:
            ErrorString("The connection tester is not accepting new connections, test finished.");
            EndTest(-2);
            break;
        case NetworkKit::kIDDisconnectionNotification:
            Info("Disconnected from connection tester.");
            EndTest(-2);
            break;
        case NetworkKit::kIDConnectionLost:
            ErrorString("Lost connection to connection tester.");
            EndTest(-2);
            break;
        case NetworkKit::kIDConnectionBanned:
            Info("The connection tester has banned this connection.");
            EndTest(-2);
            break;
        case NetworkKit::kIDNatTypeDetected:
        {
            // The type is in the second byte. A packet of one byte or an unknown type such as 9
            // gives -1 and is turned into -2, since -1 would read as still undecided.
            const int result = packet->length() > 1 ? TestResultOfNatType(packet->data()[1]) : -1;
            if (result == -1)
            {
                ErrorString("Connection Tester returned invalid NAT type.");
                EndTest(-2);
            }
            else
                EndTest(result);
            break;
        }
        case NetworkKit::kIDPublicPortBlocked:
            EndTest(3);
            break;
        // An unexpected message is logged and does not end the test.
        default:
            Info("Received invalid message type " + std::to_string(number) + " from connection tester at " + packet->systemAddress.ToString());
            break;
        }
    }
    // Asked again because a case above may have shut the peer down; otherwise a request queued in
    // this call is sent now.
    if (m_Peer->IsActive())
        m_Peer->Flush();
    return m_Status;
}
