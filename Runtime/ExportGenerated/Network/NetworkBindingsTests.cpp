#include <gtest/gtest.h>
#include "Runtime/ExportGenerated/Network/NetworkBindings.h"
#include "Runtime/ExportGenerated/Network/NetworkViewBindings.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Network/MasterServerTestSupport.h"

namespace
{
    const bool s_Registered = (AddNetworkBindingsRegistration(), AddNetworkViewBindingsRegistration(), true);

    // A network manager that has started nothing, in its slot, with the script components ready.
    class NetworkBindings : public MasterServerLoopbackTest
    {
    protected:
        void SetUp() override
        {
            InstallNetworkManagerClassImplementation();
            InstallMasterServerInterfaceClassImplementation();
            ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
            MasterServerLoopbackTest::SetUp();
        }
    };
}

TEST_F(NetworkBindings, ManagedNetworkTests)
{
    ASSERT_TRUE(s_Registered);
    ScriptingTests::RunManagedTestClass("NetworkTests");
}
