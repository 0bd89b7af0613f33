/*
 * Checks the contract between a native engine object and its managed wrapper: the pinned handle,
 * the clearing of the cached pointer, and the field layout that native code reads by position.
 * Both tests run on the shared runtime that the fixture starts.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/MonoManager.h"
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
        // The inner scope ends the object's life before the field is read back.
        Object object(kMemBaseObject, kRegisterNow);
        native = &object;
        mono_field_set_value(wrapper, cachedPtr, &native);
        object.SetCachedScriptingObject(wrapper);
        ASSERT_NE(0u, object.GetScriptingGCHandle());
        EXPECT_EQ(wrapper, mono_gchandle_get_target(object.GetScriptingGCHandle()));
    }
    // Starts non-null, so a null afterwards can only come from the wrapper's field.
    void* after = &native;
    mono_field_get_value(wrapper, cachedPtr, &after);
    EXPECT_EQ(nullptr, after);
}

// Native code reads the two fields by position: they stay the first instance fields of the
// engine object class, in order, right after the runtime's header.
TEST_F(ScriptingObjectBinding, TheEngineObjectStartsWithItsInstanceIDThenItsNativePointer)
{
    MonoClass* engineObject = GetMonoManager().GetEngineClass("Object");
    ASSERT_NE(nullptr, engineObject);
    const char* names[2] = {};
    uint32_t offsets[2] = {};
    int found = 0;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(engineObject, &iterator))
    {
        // Once two fields are found the rest are passed over, which keeps the writes inside the
        // arrays.
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0 || found == 2)
            continue;
        names[found] = mono_field_get_name(field);
        offsets[found++] = mono_field_get_offset(field);
    }
    ASSERT_EQ(2, found);
    EXPECT_STREQ("instanceID", names[0]);
    EXPECT_STREQ("cachedPtr", names[1]);
    // On a 64-bit build: 16 for the id, then 24, as the pointer is aligned to 8 bytes.
    EXPECT_EQ(2 * sizeof(void*), offsets[0]);
    EXPECT_EQ(3 * sizeof(void*), offsets[1]);
}
