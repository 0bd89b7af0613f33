/*
 * Checks the cursor call from end to end by running managed scenario steps and reading the native
 * CursorState after each. The steps of the cursor test build on one another: the texture made by
 * the first is expected again in the second and is destroyed before the last. A separate test runs
 * the managed TextureTests class.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/CursorState.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"

namespace
{
// Runs a static CursorScenario method without parameters and returns its boxed result, or null
// when the method is missing or returns nothing.
MonoObject* RunStep(const char* name)
{
    MonoImage* image = ScriptingTests::GetManagedTestImage();
    MonoClass* scenario = image != nullptr ? mono_class_from_name(image, "KestoEngineTests", "CursorScenario") : nullptr;
    MonoMethod* method = scenario != nullptr ? mono_class_get_method_from_name(scenario, name, 0) : nullptr;
    EXPECT_NE(nullptr, method) << name;
    // EXPECT_NE records the failure but does not leave the function, so this return is what keeps
    // a null method from being invoked.
    if (method == nullptr)
        return nullptr;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, nullptr, &exception);
    EXPECT_EQ(nullptr, exception) << name;
    return result;
}

Texture2D* NewTexture()
{
    Object* created = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
    return created != nullptr ? static_cast<Texture2D*>(created) : nullptr;
}
} // namespace

TEST(ManagedTests, TextureTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
    ScriptingTests::RunManagedTestClass("TextureTests");
}

TEST(CursorBindings, ScriptsSetTheCursorStateAndNullRestoresTheDefault)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
    CursorState::Destroy();
    Texture2D* fallback = NewTexture();
    ASSERT_NE(nullptr, fallback);
    // The default's hotspot (1, 2) differs from the script's (0, 0) and (3, 4.5), so the checks
    // can tell which cursor is current.
    CursorState::SetDefaultCursor(fallback, 1.0f, 2.0f);

    MonoObject* boxed = RunStep("SetWithoutHotspot");
    ASSERT_NE(nullptr, boxed);
    const int scriptTexture = *static_cast<int*>(mono_object_unbox(boxed));
    // Used only until the next step; later checks fetch the cursor again.
    const CursorState::Cursor& current = CursorState::GetCurrentCursor();
    EXPECT_EQ(scriptTexture, current.textureInstanceID);
    EXPECT_EQ(0.0f, current.hotspotX);
    EXPECT_EQ(0.0f, current.hotspotY);
    EXPECT_EQ(0, current.mode);
    EXPECT_TRUE(Object::FindByInstanceID(scriptTexture)->IsDerivedFrom(Texture2D::GetClassIDStatic()));

    RunStep("SetWithHotspot");
    EXPECT_EQ(scriptTexture, CursorState::GetCurrentCursor().textureInstanceID);
    EXPECT_EQ(3.0f, CursorState::GetCurrentCursor().hotspotX);
    EXPECT_EQ(4.5f, CursorState::GetCurrentCursor().hotspotY);
    EXPECT_EQ(1, CursorState::GetCurrentCursor().mode);
    EXPECT_EQ(1u, CursorState::GetEntryCount()) << "the moved hotspot replaced the entry";

    RunStep("SetNone");
    EXPECT_EQ(fallback->GetInstanceID(), CursorState::GetCurrentCursor().textureInstanceID);
    EXPECT_EQ(1.0f, CursorState::GetCurrentCursor().hotspotX);
    EXPECT_EQ(2.0f, CursorState::GetCurrentCursor().hotspotY);

    // A destroyed script texture counts as none.
    DestroySingleObject(Object::FindByInstanceID(scriptTexture));
    // The step that gave (3, 4.5) before must now end at the default.
    RunStep("SetWithHotspot");
    EXPECT_EQ(fallback->GetInstanceID(), CursorState::GetCurrentCursor().textureInstanceID);

    // Leaves neither the texture nor a default cursor behind for other tests.
    DestroySingleObject(fallback);
    CursorState::Destroy();
}
