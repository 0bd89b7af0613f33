#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/ExportGenerated/Animation/AnimationBindings.h"
#include "Runtime/ExportGenerated/Animation/AnimationClipBindings.h"
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

// The managed clip, event, component and state over their real internal calls, with the
// animation classes in place before the runtime's first start.
namespace
{
const bool s_Registered = (AddAnimationClipBindingsRegistration(), AddAnimationBindingsRegistration(), true);

class AnimationBindings : public AnimationTests::AnimationFixture
{
protected:
    void SetUp() override
    {
        AnimationFixture::SetUp();
        m_Manager = static_cast<AnimationManager*>(Object::CreateByClassID(AnimationManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        SetManagerByIndex(kAnimationManager, m_Manager);
    }
    void TearDown() override
    {
        AnimationFixture::TearDown();
        SetManagerByIndex(kAnimationManager, nullptr);
        DestroySingleObject(m_Manager);
    }
    AnimationManager* m_Manager = nullptr;
};

MonoClass* EngineClass(const char* name)
{
    MonoImage* image = mono_image_loaded("KestoEngine");
    return image != nullptr ? mono_class_from_name(image, "KestoEngine", name) : nullptr;
}
} // namespace

TEST_F(AnimationBindings, ManagedClipAndEventTests)
{
    ASSERT_TRUE(s_Registered);
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("AnimationClipTests");
}

TEST_F(AnimationBindings, ManagedComponentAndStateTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("AnimationTests");
}

// The holders keep their record in the first word after the object header; the event's source
// mark follows it as a 32-bit integer.
TEST_F(AnimationBindings, TheHoldersRecordComesFirstAndTheEventsMarkNext)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    for (const char* holder : { "AnimationEvent", "AnimationState" })
    {
        MonoClass* klass = EngineClass(holder);
        ASSERT_NE(nullptr, klass) << holder;
        EXPECT_EQ(int(sizeof(MonoObject)), GetFirstInstanceFieldOffset(klass)) << holder;
    }
    MonoClassField* mark = mono_class_get_field_from_name(EngineClass("AnimationEvent"), "m_Source");
    ASSERT_NE(nullptr, mark);
    EXPECT_EQ(sizeof(MonoObject) + sizeof(void*), size_t(mono_field_get_offset(mark)));
}

// A state's wrapper is its tracked reference, and loses the state's address when the state goes.
TEST_F(AnimationBindings, AStatesWrapperIsClearedWhenTheStateIsDestroyed)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoClass* klass = EngineClass("AnimationState");
    ASSERT_NE(nullptr, klass);
    NativeRecordFieldCache field;
    AnimationState* state = new AnimationState();
    MonoObject* wrapper = static_cast<MonoObject*>(GetTrackedReferenceScriptingObject(state, klass));
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(wrapper, GetTrackedReferenceScriptingObject(state, klass));
    uint32_t handle = mono_gchandle_new(wrapper, false);
    EXPECT_EQ(static_cast<void*>(state), *GetNativeRecordSlot(wrapper, field));
    delete state;
    EXPECT_EQ(nullptr, *GetNativeRecordSlot(mono_gchandle_get_target(handle), field));
    mono_gchandle_free(handle);
}

// An event the engine fires reaches the handler readable through the managed calls, with the
// firing state's wrapper, refusing changes; once the call returns the kept object is out of scope.
TEST_F(AnimationBindings, TheEnginesEventIsReadableWithItsStateAndRefusesChanges)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    Kesto::GameObject& go = Animated("Probe");
    AddScript(go, MakeScript("AnimationEventProbe"));
    AnimationClip& clip = MovingClip("Wave", "", 0, 0, 1, 1);
    Animation& animation = AnimationOf(go);
    animation.AddClip(clip);
    AnimationState* state = animation.GetState(EngineString("Wave"));
    ASSERT_NE(nullptr, state);
    AnimationEvent event;
    event.functionName = "ReadsTheEngineEvent";
    event.data = "text";
    event.floatParameter = 2.5f;
    event.intParameter = 7;
    ASSERT_TRUE(FireEvent(event, state, &animation));
    EXPECT_EQ(2.5f, event.floatParameter);
    FireEvent(event, nullptr, &animation);
    AnimationEvent read;
    read.functionName = "ReadKeptEventData";
    FireEvent(read, nullptr, &animation);
    EXPECT_EQ("read ReadsTheEngineEvent text 2.50 7 state=Wave refused=yes;read ReadsTheEngineEvent text 2.50 7 state=none refused=yes;"
        "kept Animation Event is out of scope;", TakeLog());
}
