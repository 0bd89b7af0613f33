#include "Runtime/Network/NetworkTestSupport.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

void EnsureNetworkClassesForTests()
{
    if (Object::FindClassInfo(NetworkManager::GetClassIDStatic()) != nullptr && Object::FindClassInfo(NetworkView::GetClassIDStatic()) != nullptr
        && Object::FindClassInfo(MasterServerInterface::GetClassIDStatic()) != nullptr)
        return;
    InstallNetworkManagerClassImplementation();
    InstallNetworkViewClassImplementation();
    InstallMasterServerInterfaceClassImplementation();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
}
