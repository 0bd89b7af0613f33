#include <gtest/gtest.h>

#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
DelayedCallManager* s_Calls = nullptr;

void RunDelayedCalls()
{
    if (s_Calls != nullptr)
        s_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
}

// The managed object-model tests, on registered engine classes with a delayed-call manager.
class ObjectModelManaged : public ScriptingTests::ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        ScriptComponentFixture::SetUp();
        static bool registered = RegisterInternalCall("KestoEngineTests.ObjectTestHooks::RunDelayedCalls", (const void*)&RunDelayedCalls);
        ASSERT_TRUE(registered);
        RegisterDefaultTagsAndLayers();
        s_Calls = m_Calls;
    }
    void TearDown() override
    {
        s_Calls = nullptr;
        ScriptComponentFixture::TearDown();
    }
};

TEST_F(ObjectModelManaged, ObjectTests) { ScriptingTests::RunManagedTestClass("ObjectTests"); }
TEST_F(ObjectModelManaged, ComponentTests) { ScriptingTests::RunManagedTestClass("ComponentTests"); }
TEST_F(ObjectModelManaged, GameObjectTests) { ScriptingTests::RunManagedTestClass("GameObjectTests"); }
TEST_F(ObjectModelManaged, TransformTests) { ScriptingTests::RunManagedTestClass("TransformTests"); }

// Calls the instance method of the engine class on the wrapper; the exception's class and message.
std::string CallRaising(const char* className, const char* methodName, MonoObject* self)
{
    MonoClass* klass = GetMonoManager().GetEngineClass(className, false);
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, 0) : nullptr;
    if (method == nullptr)
        return "<no method>";
    MonoObject* raised = nullptr;
    mono_runtime_invoke(method, self, nullptr, &raised);
    if (raised == nullptr)
        return "<none>";
    MonoClass* raisedClass = mono_object_get_class(raised);
    MonoMethod* getMessage = mono_class_get_method_from_name(mono_get_exception_class(), "get_Message", 0);
    MonoString* message = (MonoString*)mono_runtime_invoke(getMessage, raised, nullptr, nullptr);
    return std::string(mono_class_get_name(raisedClass)) + ": " + ScriptingStringToStdString(message).c_str();
}

// Every internal call these classes declare has a registered function.
TEST_F(ObjectModelManaged, EveryDeclaredInternalCallIsRegistered)
{
    const uint32_t kInternalCallImplementation = 0x1000;
    for (const char* className : { "Object", "Component", "GameObject", "Transform" })
    {
        MonoClass* klass = GetMonoManager().GetEngineClass(className, false);
        ASSERT_NE(nullptr, klass) << className;
        int declared = 0;
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            uint32_t implementationFlags = 0;
            mono_method_get_flags(method, &implementationFlags);
            if ((implementationFlags & kInternalCallImplementation) == 0)
                continue;
            declared++;
            EXPECT_NE(nullptr, mono_lookup_internal_call(method)) << className << "::" << mono_method_get_name(method);
        }
        EXPECT_GT(declared, 0) << className;
    }
}

TEST_F(ObjectModelManaged, ComponentWithoutGameObject)
{
    Transform* loose = static_cast<Transform*>(Object::CreateByClassID(4, 0, kMemBaseObject, kRegisterNow));
    ASSERT_NE(nullptr, loose);
    m_Made.push_back(loose->GetInstanceID());
    MonoObject* wrapper = ScriptingObjectOfObject(loose);
    ASSERT_NE(nullptr, wrapper);
    const char* kNotAttached = "KestoException: The component is not attached to any game object!";
    EXPECT_EQ(kNotAttached, CallRaising("Component", "get_tag", wrapper));
    EXPECT_EQ(kNotAttached, CallRaising("Component", "get_transform", wrapper));
    EXPECT_EQ("<none>", CallRaising("Component", "get_gameObject", wrapper));
    EXPECT_EQ("<none>", CallRaising("Component", "get_active", wrapper));
}

// Calls the static engine method of the class with its arguments; the exception as text.
std::string CallStatic(const char* className, const char* methodName, int count, void** args)
{
    MonoClass* klass = GetMonoManager().GetEngineClass(className, false);
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, count) : nullptr;
    if (method == nullptr)
        return "<no method>";
    MonoObject* raised = nullptr;
    mono_runtime_invoke(method, nullptr, args, &raised);
    return raised != nullptr ? mono_class_get_name(mono_object_get_class(raised)) : "<none>";
}

// A manager reached through the object search is not destroyed, now or later, nor cloned.
TEST_F(ObjectModelManaged, DestroyAndInstantiateRefuseManagers)
{
    Object* manager = Object::CreateByClassID(147, 0, kMemBaseObject, kRegisterNow);
    ASSERT_NE(nullptr, manager);
    const int32_t id = manager->GetInstanceID();
    m_Made.push_back(id);
    MonoObject* wrapper = ScriptingObjectOfObject(manager);
    ASSERT_NE(nullptr, wrapper);
    LogCapture log;
    MonoBoolean allowAssets = 0;
    void* immediate[] = { wrapper, &allowAssets };
    EXPECT_EQ("<none>", CallStatic("Object", "DestroyImmediate", 2, immediate));
    ASSERT_TRUE(Alive(id));
    float delay = 0.0f;
    void* delayed[] = { wrapper, &delay };
    EXPECT_EQ("<none>", CallStatic("Object", "Destroy", 2, delayed));
    RunDelayedCalls();
    ASSERT_TRUE(Alive(id));
    EXPECT_TRUE(log.Contains("Destroying the engine's managers is not permitted."));

    dynamic_array<int32_t> before(kMemTempAlloc);
    Object::FindAllDerivedObjects(147, &before, false);
    void* clone[] = { wrapper };
    EXPECT_EQ("<none>", CallStatic("Object", "Instantiate", 1, clone));
    Vector3f position(0.0f, 0.0f, 0.0f);
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    void* placed[] = { wrapper, &position, &rotation };
    EXPECT_EQ("<none>", CallStatic("Object", "Instantiate", 3, placed));
    dynamic_array<int32_t> after(kMemTempAlloc);
    Object::FindAllDerivedObjects(147, &after, false);
    EXPECT_EQ(before.size(), after.size());
    EXPECT_TRUE(log.Contains("Instantiating the engine's managers is not permitted."));
}
}
