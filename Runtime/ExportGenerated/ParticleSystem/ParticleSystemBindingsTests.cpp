// The managed module particle system over its real internal calls.
#include <gtest/gtest.h>
#include "Runtime/ExportGenerated/ParticleSystem/ParticleSystemBindings.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
const bool s_Registered = (AddParticleSystemBindingsRegistration(), true);

// The particle classes with the colliders that collision events name, and the script classes.
class ParticleSystemBindings : public ParticleSystemTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_Registered);
        InstallPhysicsClassImplementations();
        ParticleSystemTest::SetUp();
        ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
    }
};
} // namespace

TEST_F(ParticleSystemBindings, ManagedParticleSystemTests)
{
    ScriptingTests::RunManagedTestClass("ParticleSystemTests");
}
