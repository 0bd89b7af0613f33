// The managed legacy particle classes' calls, run from the managed test assembly.
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/ExportGenerated/LegacyParticles/LegacyParticleBindings.h"
#include "Runtime/LegacyParticles/LegacyParticlesInstall.h"
#include "Runtime/LegacyParticles/ParticleEmitter.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
const bool s_Registered = (AddLegacyParticleBindingsRegistration(), true);

// The particle classes are there before the runtime's first start, which maps them to their
// managed classes.
class LegacyParticleBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_Registered);
        InstallPhysicsClassImplementations();
        if (Object::FindClassInfo(ParticleEmitter::GetClassIDStatic()) == nullptr)
            InstallLegacyParticleClassImplementations();
        ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
    }
};
} // namespace

TEST_F(LegacyParticleBindings, ManagedLegacyParticlesTests)
{
    ScriptingTests::RunManagedTestClass("LegacyParticlesTests");
}
