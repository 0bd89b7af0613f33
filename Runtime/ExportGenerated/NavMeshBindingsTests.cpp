#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"

namespace
{
// The managed navigation tests, on the real navigation classes with fresh layers and settings
// that name no mesh: no agent is on a mesh, and the static queries find no asset.
class NavigationManaged : public ScriptingTests::ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        InstallNavMeshClassImplementations();
        ScriptComponentFixture::SetUp();
        m_Layers = Object::CreateByClassID(NavMeshLayers::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
        ASSERT_NE(nullptr, dynamic_cast<NavMeshLayers*>(m_Layers));
        m_Layers->Reset();
        SetManagerByIndex(kNavMeshLayers, m_Layers);
        m_Settings = Object::CreateByClassID(NavMeshSettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
        SetManagerByIndex(kNavMeshSettings, m_Settings);
        m_Settings->AwakeAfterLoad(1);
        ASSERT_NE(nullptr, GetNavMeshManagerPtr());
    }
    void TearDown() override
    {
        ScriptComponentFixture::TearDown();
        SetManagerByIndex(kNavMeshSettings, nullptr);
        SetManagerByIndex(kNavMeshLayers, nullptr);
        DestroySingleObject(m_Settings);
        DestroySingleObject(m_Layers);
    }

    Object* m_Layers = nullptr;
    Object* m_Settings = nullptr;
};
} // namespace

TEST_F(NavigationManaged, NavMeshAgentBindingsTests) { ScriptingTests::RunManagedTestClass("NavMeshAgentBindingsTests"); }
TEST_F(NavigationManaged, NavMeshBindingsTests) { ScriptingTests::RunManagedTestClass("NavMeshBindingsTests"); }
