#include <gtest/gtest.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/ScriptingTestSupport.h"

using namespace ScriptingTests;

class ScriptingObjectBinding : public ScriptingFixture
{
};

TEST_F(ScriptingObjectBinding, WrappersArePinnedAndSeeTheirObjectGoAway)
{
    MonoObject* wrapper = NewTestObject("KestoTests", "Wrapped");
    ASSERT_NE(nullptr, wrapper);
    MonoClass* base = mono_class_get_parent(mono_object_get_class(wrapper));
    MonoClassField* cachedPtr = mono_class_get_field_from_name(base, "cachedPtr");
    ASSERT_NE(nullptr, cachedPtr);
    void* native = nullptr;
    {
        Object object(kMemBaseObject, kRegisterNow);
        native = &object;
        mono_field_set_value(wrapper, cachedPtr, &native);
        object.SetCachedScriptingObject(wrapper);
        ASSERT_NE(0u, object.GetScriptingGCHandle());
        EXPECT_EQ(wrapper, mono_gchandle_get_target(object.GetScriptingGCHandle()));
    }
    void* after = &native;
    mono_field_get_value(wrapper, cachedPtr, &after);
    EXPECT_EQ(nullptr, after);
}
