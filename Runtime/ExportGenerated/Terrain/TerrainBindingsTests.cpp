// The managed terrain classes over their real internal calls.
#include <gtest/gtest.h>
#include "Runtime/ExportGenerated/Terrain/TerrainDataBindings.h"
#include "Runtime/ExportGenerated/Terrain/TerrainRendererBindings.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
// The comma operator runs both registrations while statics are initialised, before a test can
// start the scripting runtime, and leaves the flag true.
const bool s_Registered = (AddTerrainDataBindingsRegistration(), AddTerrainRendererBindingsRegistration(), true);

class TerrainBindings : public TerrainTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_Registered);
        TerrainTest::SetUp();
        ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
    }

    // A static step of the managed collider scenario with two object arguments.
    static MonoObject* Step(const char* name, int count, Object* first, Object* second)
    {
        // The method is looked up by name and parameter count. With a count of 1 the runtime reads
        // only the first element of the arguments, so the second may stay null.
        MonoClass* klass = mono_class_from_name(ScriptingTests::GetManagedTestImage(), "KestoEngineTests", "TerrainColliderScenario");
        MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, name, count) : nullptr;
        if (method == nullptr)
            return nullptr;
        void* arguments[2] = { ScriptingObjectOfObject(first), second != nullptr ? ScriptingObjectOfObject(second) : nullptr };
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
        // A managed exception fails the test under the step's name, but the caller still goes on
        // with the result.
        EXPECT_EQ(nullptr, exception) << name;
        return result;
    }
};
} // namespace

TEST_F(TerrainBindings, ManagedTerrainDataTests)
{
    // The checks themselves are in the managed class; this test only runs it on the prepared
    // fixture.
    ScriptingTests::RunManagedTestClass("TerrainDataTests");
}

TEST_F(TerrainBindings, ManagedTerrainRendererTests)
{
    ScriptingTests::RunManagedTestClass("TerrainRendererTests");
}

// The collider's physics shape is made again only for other data.
TEST_F(TerrainBindings, AColliderGivenItsOwnDataAgainKeepsItsShape)
{
    TerrainData& first = NewTerrainData(33, Vector3f(16, 4, 16));
    // Same resolution as the first but half the size, so the two are separate data objects with
    // different dimensions.
    TerrainData& second = NewTerrainData(33, Vector3f(8, 4, 8));
    TerrainCollider& collider = NewTerrainObject(first, Vector3f(0, 0, 0));
    // Kept as a raw pointer only to compare identity: an equal address after SetData means the
    // shape was not made again.
    PhysicsKit::Shape* shape = collider.GetShape();
    ASSERT_NE(nullptr, shape);
    // Compares managed references, so GetData has to return the very wrapper object of the data,
    // not an equal one.
    EXPECT_EQ(ScriptingObjectOfObject(&first), Step("GetData", 1, &collider, nullptr));
    Step("SetData", 2, &collider, &first);
    EXPECT_EQ(shape, collider.GetShape());
    Step("SetData", 2, &collider, &second);
    EXPECT_EQ(&second, collider.GetTerrainData());
    Step("SetData", 2, &collider, nullptr);
    EXPECT_EQ(nullptr, collider.GetTerrainData());
    EXPECT_EQ(nullptr, Step("GetData", 1, &collider, nullptr));
}
