/*
 * Builds the class registry, the message tables and a tuned manager that a network test starts
 * from; PrepareNetworkTest has to run before MakeTestNetworkManager, which creates the manager by
 * its class ID.
 */
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Network/NetworkTestSupport.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

void PrepareNetworkTest()
{
    // One missing class is enough to install and register everything again; with all three present
    // only the message tables are rebuilt.
    if (Object::FindClassInfo(NetworkManager::GetClassIDStatic()) == nullptr || Object::FindClassInfo(NetworkView::GetClassIDStatic()) == nullptr
        || Object::FindClassInfo(MasterServerInterface::GetClassIDStatic()) == nullptr)
    {
        InstallNetworkManagerClassImplementation();
        InstallNetworkViewClassImplementation();
        InstallMasterServerInterfaceClassImplementation();
        InstallAnimationClassImplementations();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClasses();
    }
    // The old tables are torn down first, so handlers left by an earlier test do not carry over.
    CleanupMessageHandler();
    InitializeMessageHandler();
    BuildMessageHandlerTables();
}

NetworkManager& MakeTestNetworkManager(double (*clock)())
{
    NetworkManager* manager = static_cast<NetworkManager*>(Object::CreateByClassID(NetworkManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    // Reset comes before the setters so that it cannot undo them.
    manager->Reset();
    manager->SetDebugLevel(2);
    manager->SetWallClock(clock);
    manager->SetConnectRetry(4, 100);
    // The password hash at its least cost: tests derive many keys.
    manager->GetPeer()->SetPasswordHashCost(NetworkKit::PasswordHashCost::Minimum());
    return *manager;
}
