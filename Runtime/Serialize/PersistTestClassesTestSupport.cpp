/*
 * Defines the statics of the serialization test classes and puts those classes into the engine's
 * object registry. EnsurePersistTestClassesRegistered hands in one callback per class and then
 * initializes them; while PersistTestObject's ID is found, further calls return at once.
 */
#include <cstdint>
#include "Runtime/Serialize/PersistTestClassesTestSupport.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"

KESTO_IMPLEMENT_OBJECT_CLASS(PersistTestObject)
KESTO_IMPLEMENT_OBJECT_CLASS(GatedTestObject)
KESTO_IMPLEMENT_OBJECT_CLASS(LinkTestObject)
KESTO_IMPLEMENT_OBJECT_CLASS(ScriptLikeTestObject)

int32_t PersistTestObject::s_SlowAwakeFromValue = INT32_MAX;
std::atomic<int> PersistTestObject::s_Made{ 0 };
// Open at the start, so a test that wants a read to wait must close the gate first.
std::atomic<bool> GatedTestObject::s_Open{ true };
std::atomic<bool> GatedTestObject::s_Entered{ false };

namespace
{
Object* ProduceNothing(MemoryLabel, ObjectCreationMode)
{
    // No object comes out, whatever label or mode is asked for.
    return nullptr;
}

void RegisterAbstractTestClass()
{
    Object::RegisterClass(kAbstractTestClassID, 0, "AbstractTestClass", sizeof(Object), &ProduceNothing, true);
}
} // namespace

void EnsurePersistTestClassesRegistered()
{
    // Registered once per test suite: the registry starts empty in each.
    if (Object::FindClassInfo(kPersistTestClassID) != nullptr)
        return;
    RegisterClassCallbacks(kPersistTestClassID, &PersistTestObject::RegisterClassStatic, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kGatedTestClassID, &GatedTestObject::RegisterClassStatic, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kLinkTestClassID, &LinkTestObject::RegisterClassStatic, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kScriptLikeTestClassID, &ScriptLikeTestObject::RegisterClassStatic, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kAbstractTestClassID, &RegisterAbstractTestClass, nullptr, nullptr, nullptr);
    // Comes last, so that it covers all five callbacks.
    Object::InitializeAllClasses();
}
