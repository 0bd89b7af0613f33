/*
 * Tests the creation of ScriptableObjects through the managed API: by name, by type and with a
 * plain constructor. The fixture registers a script for the test class, so that lookup by name can
 * find it, and calls the overloads by reflection. The results are judged by the bound engine
 * object, the OnEnable log and the captured warnings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
// Adds one registered script and its managed class to the script fixture of the base.
class ScriptableObjectBindings : public ScriptingTests::ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        ScriptComponentFixture::SetUp();
        m_Script = MakeScript("SettingsAsset");
        ASSERT_NE(nullptr, m_Script);
        // Needed by the creation by name, which looks for a registered script called
        // "SettingsAsset".
        RegisterMonoScript(*m_Script);
        m_Class = ScriptingTests::GetTestClass("KestoScripts", "SettingsAsset");
        ASSERT_NE(nullptr, m_Class);
    }

    // ScriptableObject.<name> with that many parameters whose first has the given type name.
    static MonoObject* Call(const char* name, const char* firstParameter, void* argument, MonoObject** raised)
    {
        MonoClass* klass = mono_class_from_name(GetMonoManager().GetEngineImage(), "KestoEngine", "ScriptableObject");
        MonoMethod* method = nullptr;
        void* iterator = nullptr;
        while (MonoMethod* candidate = mono_class_get_methods(klass, &iterator))
        {
            MonoMethodSignature* signature = mono_method_signature(candidate);
            // Name and count can't tell the string overload from the type overload, as both take
            // one parameter; the parameter's type name, compared below, decides.
            if (strcmp(mono_method_get_name(candidate), name) != 0 || mono_signature_get_param_count(signature) != 1)
                continue;
            void* parameters = nullptr;
            MonoType* first = mono_signature_get_params(signature, &parameters);
            char* typeName = mono_type_get_name(first);
            if (strcmp(typeName, firstParameter) == 0)
                method = candidate;
            // The name is allocated by Mono for each candidate and must be freed whether or not it
            // matched.
            mono_free(typeName);
        }
        EXPECT_NE(nullptr, method) << name << "(" << firstParameter << ")";
        void* args[] = { argument };
        return method != nullptr ? mono_runtime_invoke(method, nullptr, args, (MonoObject**)raised) : nullptr;
    }

    // Notes the id of the engine object, not its pointer, and skips an instance that has none.
    void Keep(MonoObject* made)
    {
        if (Object* object = ScriptingObjectToObject(made))
            m_Made.push_back(object->GetInstanceID());
    }

    MonoScript* m_Script = nullptr;
    MonoClass* m_Class = nullptr;
};
} // namespace

TEST_F(ScriptableObjectBindings, CreateInstanceByNameAndTypeGivesBoundInstances)
{
    MonoObject* raised = nullptr;
    MonoObject* byName = Call("CreateInstance", "System.String", mono_string_new(mono_domain_get(), "SettingsAsset"), &raised);
    EXPECT_EQ(nullptr, raised);
    MonoObject* byType = Call("CreateInstance", "System.Type", mono_type_get_object(mono_domain_get(), mono_class_get_type(m_Class)), &raised);
    EXPECT_EQ(nullptr, raised);
    for (MonoObject* made : { byName, byType })
    {
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(m_Class, mono_object_get_class(made));
        ASSERT_NE(nullptr, ScriptingObjectToObject(made));
        Keep(made);
    }
    // Two instances give exactly two OnEnable entries; a constructor that bound a further object
    // would add more.
    EXPECT_EQ("SettingsAsset:OnEnable;SettingsAsset:OnEnable;", TakeLog()) << "the constructor added no second object";

    ScriptingTests::ScriptingLogCapture capture;
    EXPECT_EQ(nullptr, Call("CreateInstance", "System.String", mono_string_new(mono_domain_get(), "Nothing"), &raised));
    // A null name gives null without an exception, and the count below shows that it doesn't
    // repeat the warning for "Nothing".
    EXPECT_EQ(nullptr, Call("CreateInstance", "System.String", nullptr, &raised));
    EXPECT_EQ(nullptr, raised);
    EXPECT_EQ(1, capture.Count("Instance of Nothing couldn't be created because there is no script with that name."));
}

TEST_F(ScriptableObjectBindings, NewWarnsAndBindsAndSetDirtyNeedsTheEngineObject)
{
    ScriptingTests::ScriptingLogCapture capture;
    MonoObject* fresh = mono_object_new(mono_domain_get(), m_Class);
    // mono_object_new only allocates; this runs the constructor, as new would in a script, and
    // that is where the warning and the binding come from.
    mono_runtime_object_init(fresh);
    EXPECT_EQ(1, capture.Count("KestoScripts.SettingsAsset must be instantiated using the ScriptableObject.CreateInstance method instead of new SettingsAsset."));
    Object* bound = ScriptingObjectToObject(fresh);
    ASSERT_NE(nullptr, bound);
    // Read now, because the pointer is dead once the object has been destroyed.
    const int32_t id = bound->GetInstanceID();

    MonoMethod* setDirty = mono_class_get_method_from_name(mono_class_get_parent(m_Class), "SetDirty", 0);
    ASSERT_NE(nullptr, setDirty);
    MonoObject* raised = nullptr;
    mono_runtime_invoke(setDirty, fresh, nullptr, &raised);
    EXPECT_EQ(nullptr, raised);
    DestroySingleObject(bound);
    EXPECT_FALSE(Alive(id));
    // The managed object outlives its engine object, so the same call that passed before must now
    // raise.
    mono_runtime_invoke(setDirty, fresh, nullptr, &raised);
    ASSERT_NE(nullptr, raised);
    EXPECT_STREQ("NullReferenceException", mono_class_get_name(mono_object_get_class(raised)));
}
