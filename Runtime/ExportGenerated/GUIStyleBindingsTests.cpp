/*
 * Checks from both sides that managed style objects and their native records belong together. Two
 * tests hand over to managed test classes; the others create objects through Mono, fetch their
 * records with the binding lookups and compare what each side sees.
 */
#include <gtest/gtest.h>
#include "Runtime/ExportGenerated/GUIStyleBindings.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/ScriptingTestSupport.h"

TEST(ManagedTests, GUIStyleTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
    ScriptingTests::RunManagedTestClass("GUIStyleTests");
}

// In a process of its own: the first style the bindings see is a script subclass.
TEST(ManagedTests, GUIStyleSubclassTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
    ScriptingTests::RunManagedTestClass("GUIStyleSubclassTests");
}

namespace
{
MonoClass* EngineClass(const char* name)
{
    // Null until the engine image has been loaded, so the runtime must be started first.
    MonoImage* image = mono_image_loaded("KestoEngine");
    return image != nullptr ? mono_class_from_name(image, "KestoEngine", name) : nullptr;
}

MonoObject* NewWithConstructor(MonoClass* klass)
{
    // Allocation alone leaves the object without a record; the constructor run by the next call
    // creates it.
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    mono_runtime_object_init(object);
    return object;
}
}

TEST(GUIStyleBindings, RecordPointersAreTheFirstFieldAfterTheObjectHeader)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    for (const char* name : { "GUIStyle", "GUIStyleState", "RectOffset" })
    {
        SCOPED_TRACE(name);
        MonoClass* klass = EngineClass(name);
        ASSERT_NE(nullptr, klass);
        void* iterator = nullptr;
        // Takes the very first field reported, static or not, so a static field declared ahead of
        // m_Ptr would fail the name check.
        MonoClassField* first = mono_class_get_fields(klass, &iterator);
        ASSERT_NE(nullptr, first);
        EXPECT_STREQ("m_Ptr", mono_field_get_name(first));
        EXPECT_EQ(sizeof(MonoObject), size_t(mono_field_get_offset(first)));
    }
}

TEST(GUIStyleBindings, ManagedObjectsReachTheirNativeRecords)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoObject* style = NewWithConstructor(EngineClass("GUIStyle"));
    GUIStyle* record = GetGUIStyleRecord(style);
    ASSERT_NE(nullptr, record);
    EXPECT_TRUE(record->m_StretchWidth);
    // Written natively and read back through the managed getter: getting 21 there shows that both
    // use the same record.
    record->m_FontSize = 21;
    MonoMethod* getter = mono_class_get_method_from_name(EngineClass("GUIStyle"), "get_fontSize", 0);
    MonoObject* exception = nullptr;
    MonoObject* boxed = mono_runtime_invoke(getter, style, nullptr, &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ(21, *static_cast<int*>(mono_object_unbox(boxed)));

    MonoObject* offset = NewWithConstructor(EngineClass("RectOffset"));
    ASSERT_NE(nullptr, GetRectOffsetRecord(offset));
    // Compares contents, not addresses: a new managed offset must start out equal to a default
    // native one.
    EXPECT_EQ(RectOffset(), *GetRectOffsetRecord(offset));
    EXPECT_EQ(nullptr, GetGUIStyleRecord(nullptr));

    // An object whose constructor never ran is given a default record on request.
    MonoObject* bare = mono_object_new(mono_domain_get(), EngineClass("RectOffset"));
    // Mono hands out zeroed memory, so m_Ptr is null until something stores a record.
    EXPECT_EQ(nullptr, GetRectOffsetRecord(bare));
    RectOffset* made = GetOrCreateRectOffsetRecord(bare);
    ASSERT_NE(nullptr, made);
    // A second request must find the record made by the first and not replace it.
    EXPECT_EQ(made, GetOrCreateRectOffsetRecord(bare));
}
