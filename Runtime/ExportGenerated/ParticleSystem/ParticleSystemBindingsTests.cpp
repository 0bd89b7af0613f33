// The managed module particle system over its real internal calls.
#include <gtest/gtest.h>
#include "Runtime/ExportGenerated/ParticleSystem/ParticleSystemBindings.h"
#include "Runtime/ExportGenerated/Rendering/MeshBindings.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
const bool s_Registered = (AddParticleSystemBindingsRegistration(), AddMeshBindingsRegistration(), true);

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

namespace
{
// The result of a step of the managed scenario on the object; null when it raised.
MonoObject* CallScenario(const char* name, Object& object)
{
    MonoClass* klass = mono_class_from_name(ScriptingTests::GetManagedTestImage(), "KestoEngineTests", "ParticleSystemScenario");
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, name, 1) : nullptr;
    if (method == nullptr)
        return nullptr;
    void* arguments[1] = { ScriptingObjectOfObject(&object) };
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    return exception == nullptr ? result : nullptr;
}

int CountScenario(const char* name, ParticleSystem& system)
{
    MonoObject* result = CallScenario(name, system);
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}
} // namespace

// A script reads a system only after the frame's update jobs are done; the collision-event size
// does not wait.
TEST_F(ParticleSystemBindings, ScriptCallsWaitForTheUpdateJobsExceptTheCollisionEventSize)
{
    ParticleSystem& system = NewSystem();
    system.GetEmissionModule().SetEnabled(false);
    system.GetInitialModule().GetLifeTimeCurve().SetScalar(100.0f);
    system.Emit(5);
    ParticleSystem::BeginUpdateAll(0.02f);
    ASSERT_TRUE(ParticleSystem::AreJobsPending());
    EXPECT_EQ(0, CountScenario("SafeEvents", system));
    EXPECT_TRUE(ParticleSystem::AreJobsPending());
    EXPECT_EQ(5, CountScenario("Count", system));
    EXPECT_FALSE(ParticleSystem::AreJobsPending());
    ParticleSystem::EndUpdateAll();
}

// A mesh given by script is cached for the renderer's mesh mode at once.
TEST_F(ParticleSystemBindings, TheRenderersMeshSetterCachesTheMeshTriangles)
{
    ParticleSystem& system = NewSystem();
    ParticleSystemRenderer& renderer = *RendererOf(system);
    MonoObject* mesh = CallScenario("SetTriangleMesh", renderer);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(ScriptingObjectToObject<Mesh>(mesh), renderer.GetCachedMesh(0));
    EXPECT_EQ(3u, renderer.GetCachedMeshIndices(0).size());
}
