/*
 * Tests the managed MasterServer calls from both ends: native code drives the network peer and the
 * master server client, while static managed methods do the script's part and answer in text. One
 * test runs the managed test class, one registers a real server over the loopback and waits for
 * its row, and one hands the client a prepared answer. The asynchronous steps are pumped until the
 * client shows their result, so each wait has to come before the check that reads it.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "Platform/NetworkKit/MasterServerService.h"
#include "Runtime/ExportGenerated/Network/MasterServerBindings.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/MasterServerTestSupport.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTestSupport.h"

using namespace ScriptingTests;

namespace
{
    // The comma expression registers the calls while statics are initialized, so they are in place
    // before a fixture readies the scripts.
    const bool s_Registered = (AddMasterServerBindingsRegistration(), true);

    // The loopback fixture with the engine's script components ready, and calls of the managed
    // scenario's steps.
    class MasterServerBindings : public MasterServerLoopbackTest
    {
    protected:
        void SetUp() override
        {
            InstallNetworkManagerClassImplementation();
            InstallMasterServerInterfaceClassImplementation();
            // A failed assertion returns from SetUp here, so the base fixture is not set up
            // without working script components.
            ASSERT_TRUE(EnsureScriptComponentsReady());
            MasterServerLoopbackTest::SetUp();
        }
        static std::string Call(const char* name)
        {
            // Failures come back as texts of their own, "no method" or "raised", so an expected ""
            // also proves that the method was found and did not throw.
            MonoClass* klass = mono_class_from_name(GetManagedTestImage(), "KestoEngineTests", "MasterServerScenario");
            MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, name, 0) : nullptr;
            if (method == nullptr)
                return "no method";
            MonoObject* exception = nullptr;
            MonoObject* result = mono_runtime_invoke(method, nullptr, nullptr, &exception);
            if (exception != nullptr)
                return "raised";
            if (result == nullptr)
                return "";
            // Mono allocates this buffer; the text is copied out before it is freed.
            char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(result));
            const std::string text = utf8;
            mono_free(utf8);
            return text;
        }
    };
}

TEST_F(MasterServerBindings, ManagedMasterServerTests)
{
    RunManagedTestClass("MasterServerTests");
}

TEST_F(MasterServerBindings, AScriptRegistersItsServerAndReadsTheHostListAsRecords)
{
    // Port 0 leaves the choice to the system, so the expected text asks for the port afterwards.
    ASSERT_EQ(0, m_Network->InitializeServer(4, 0, false));
    EXPECT_EQ("", Call("Register"));
    ASSERT_TRUE(PumpUntil([&] { return m_Master->IsRegistered(); }));
    EXPECT_EQ("", Call("Describe")) << "nothing asked yet";
    EXPECT_EQ("", Call("Request"));
    ASSERT_TRUE(PumpUntil([&] { return !m_Master->PollHostList().empty(); }));
    // Built only after the list has arrived, since it reads the first row's address count.
    const std::string expected = "Kesto Test|Test Game|1/5|port " + std::to_string(m_Network->GetLocalPort())
        + "|nat False|password False|comment ''|addresses " + std::to_string(m_Master->PollHostList()[0].IP.size()) + "|guid "
        + m_Network->GetLocalIdentity() + ";";
    EXPECT_EQ(expected, Call("Describe"));
    EXPECT_GE(m_Master->PollHostList()[0].IP.size(), 1u);
    m_Network->Disconnect(100, true);
}

// A query answer with one good row and one without its game name: the script reads the good
// row's fields and nothing of the other.
TEST_F(MasterServerBindings, AHostListWithAMalformedRowReachesTheScriptAsItsGoodRows)
{
    NetworkKit::Table table;
    table.name = "Kesto Test";
    table.columns = MakeTestHostRow("Good", 16, 4000).cells;
    // The rows differ in game name and port only, so the name alone decides which one is dropped.
    table.rows = { MakeTestHostRow("Good", 16, 4000), MakeTestHostRow("", 16, 4001) };
    NetworkKit::BitStream answer;
    answer.WriteUInt8(NetworkKit::kIDTableQueryReply);
    NetworkKit::WriteTable(answer, table);
    m_Master->ProcessMessage(MakeTestPacket(answer));
    ASSERT_EQ(1u, m_Master->PollHostList().size());
    // The leading bar follows an empty first field.
    EXPECT_EQ("|Good|2/0|port 4000|nat False|password False|comment ''|addresses 1|guid 77;", Call("Describe"));
}
