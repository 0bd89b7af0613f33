#include "Runtime/Misc/RegisterAllClasses.h"

#include <array>
#include <utility>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/EngineClassTable.h"
#include "Runtime/Misc/ModuleRegistration.h"
#include "Runtime/Misc/StandInManagers.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"

// The classes implemented below this library: stub and register-class function.
#define KESTO_IMPLEMENTED_CLASSES(X) \
    X(GameObject, Kesto::GameObject) \
    X(Component, Kesto::Component) \
    X(Transform, Transform) \
    X(InputManager, InputManager) \
    X(QualitySettings, QualitySettings) \
    X(PlayerSettings, PlayerSettings) \
    X(ResourceManager, ResourceManager) \
    X(BuildSettings, BuildSettings) \
    X(Behaviour, Behaviour) \
    X(TimeManager, TimeManager) \
    X(DelayedCallManager, DelayedCallManager) \
    X(LevelGameManager, LevelGameManager) \
    X(GlobalGameManager, GlobalGameManager) \
    X(GameManager, GameManager) \
    X(EditorExtension, EditorExtension) \
    X(TagManager, TagManager) \
    X(NamedObject, NamedObject) \
    X(PreloadData, PreloadData) \
    X(AssetBundle, AssetBundle) \
    X(Texture, Texture) \
    X(Texture2D, Texture2D) \
    X(RenderTexture, RenderTexture) \
    X(Texture3D, Texture3D) \
    X(Cubemap, Cubemap)

namespace
{
// Every ClassID of the engine, ascending.
constexpr int kClassIDs[] = {
    0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 15, 17, 18, 20, 21, 23, 25, 26, 27, 28, 29, 30, 33, 41, 43, 45, 47,
    48, 49, 54, 55, 56, 57, 59, 64, 65, 71, 72, 74, 75, 76, 78, 81, 82, 83, 84, 87, 88, 89, 90, 91, 92, 93, 94,
    95, 96, 98, 102, 104, 108, 109, 111, 114, 115, 116, 117, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128,
    129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150,
    153, 154, 155, 156, 157, 158, 160, 161, 163, 164, 165, 166, 167, 168, 169, 170, 180, 181, 182, 183, 184,
    185, 186, 191, 192, 193, 194, 195, 196, 197, 198, 199, 205, 207, 208, 220,
};
// Compares the number of IDs only; a wrong or repeated ID would pass. MakeRegistryOnlyTable()
// relies on the count, as it indexes the array up to kEngineClassCount.
static_assert(sizeof(kClassIDs) / sizeof(kClassIDs[0]) == kEngineClassCount, "one ClassID per engine class");

// A function that returns null, rather than a null function pointer, so that a registry-only class
// still has a factory to call.
Object* ProduceNothing(MemoryLabel, ObjectCreationMode)
{
    return nullptr;
}

// Fills the post-initialise and cleanup slots of classes that the class table lists with such
// callbacks, so the slots are set although there is no work to do.
void DoNothing()
{
}

// Classes of later subsystems: a registry entry (ID, name, base, abstract flag) whose factory
// yields null, so that data naming them loads as null with a message.
template<int ID>
void RegisterRegistryOnlyClass()
{
    // The entry is used without a null check, so ID has to be in the engine class table.
    const EngineClassEntry* entry = FindEngineClassEntry(ID);
    // Ascending IDs do not put bases first; class 28, for example, derives from 130. A base that
    // is not registered yet is therefore registered here, which repeats up the chain until a
    // registered base or the root, whose base ID is -1. The lookup keeps a base from being
    // registered twice.
    if (entry->baseClassID >= 0 && Object::FindClassInfo(entry->baseClassID) == nullptr)
        if (RegisterClassFunction* registerBase = GetRegisterClassFunction(entry->baseClassID))
            registerBase();
    Object::RegisterClass(ID, entry->baseClassID, entry->name, sizeof(Object), &ProduceNothing, entry->isAbstract);
}

// Their initialisation registers the name conversions the class owns.
template<int ID>
void InitializeRegistryOnlyClass()
{
    RegisterBuiltinNameConversions(FindEngineClassEntry(ID)->name);
}

template<int ID>
void RegisterRegistryOnlyClassStub()
{
    // The stub does not register the class itself. It hands over the functions that do so, with
    // null for each callback the class table does not flag.
    const int callbacks = GetEngineClassCallbacks(FindEngineClassEntry(ID)->name);
    RegisterClassCallbacks(ID, &RegisterRegistryOnlyClass<ID>,
        (callbacks & kClassHasInitialize) ? &InitializeRegistryOnlyClass<ID> : nullptr,
        (callbacks & kClassHasPostInitialize) ? &DoNothing : nullptr,
        (callbacks & kClassHasCleanup) ? &DoNothing : nullptr);
}

// The stub hands over the callbacks of a class, while registerClass enters the class in the
// registry directly. The second is needed on its own when a derived class has to register its base
// first.
struct ClassRegistration
{
    int classID;
    RegisterClassFunction* stub;
    RegisterClassFunction* registerClass;
};

// The ClassID is a template argument, so a run-time loop could not choose the functions. The pack
// expansion creates a pair for each element of kClassIDs, including classes that have a real
// implementation; for those FindRegistration() returns before it gets to this table.
template<size_t... I>
constexpr auto MakeRegistryOnlyTable(std::index_sequence<I...>)
{
    return std::array<ClassRegistration, sizeof...(I)>{ { { kClassIDs[I], &RegisterRegistryOnlyClassStub<kClassIDs[I]>,
        &RegisterRegistryOnlyClass<kClassIDs[I]> }... } };
}

const auto kRegistryOnly = MakeRegistryOnlyTable(std::make_index_sequence<kEngineClassCount>());

struct Implementation
{
    int classID;
    RegisterClassFunction* stub;
    RegisterClassFunction* registerClass;
};

// Implementations that libraries above this one install before the classes are registered.
Implementation s_Installed[kEngineClassCount];
// Slots at or beyond this count are not read, whatever they still hold.
int s_InstalledCount = 0;

// The register-class function and stub the engine uses for a ClassID.
bool FindRegistration(int classID, ClassRegistration& registration)
{
    // The root has no stub, so CallStub() does nothing for it. It is registered when a class that
    // derives from it asks for its base.
    if (classID == 0)
    {
        registration = { 0, nullptr, &Object::RegisterClassStatic };
        return true;
    }
    for (int i = 0; i < s_InstalledCount; ++i)
        if (s_Installed[i].classID == classID)
        {
            registration = { classID, s_Installed[i].stub, s_Installed[i].registerClass };
            return true;
        }
#define KESTO_IMPLEMENTED_CASE(Name, Type) \
    if (classID == Type::GetClassIDStatic()) \
    { \
        registration = { classID, &RegisterClass_##Name, &Type::RegisterClassStatic }; \
        return true; \
    }
    // Becomes one test per listed class. The list gives name and type separately because a
    // qualified type such as Kesto::GameObject cannot be pasted into a function name.
    KESTO_IMPLEMENTED_CLASSES(KESTO_IMPLEMENTED_CASE)
#undef KESTO_IMPLEMENTED_CASE
    if (RegisterClassFunction* standIn = GetStandInManagerStub(classID))
    {
        registration = { classID, standIn, GetStandInManagerRegisterClass(classID) };
        return true;
    }
    for (const ClassRegistration& entry : kRegistryOnly)
        if (entry.classID == classID)
        {
            registration = entry;
            return true;
        }
    // The registry-only table covers all of kClassIDs, so this is reached only for an ID outside
    // that list.
    return false;
}

void CallStub(int classID)
{
    ClassRegistration registration;
    if (FindRegistration(classID, registration) && registration.stub != nullptr)
        registration.stub();
}
} // namespace

RegisterClassFunction* GetRegisterClassFunction(int classID)
{
    ClassRegistration registration;
    if (!FindRegistration(classID, registration))
        return nullptr;
    return registration.registerClass;
}

bool InstallEngineClassImplementation(int classID, RegisterClassFunction* stub, RegisterClassFunction* registerClass)
{
    // Class 0 is refused because FindRegistration() answers for it before it looks at the
    // installed entries.
    if (FindEngineClassEntry(classID) == nullptr || classID == 0 || stub == nullptr || registerClass == nullptr)
        return false;
    // Installing the same ClassID again replaces its entry, so the last call wins and one slot per
    // engine class is enough.
    for (int i = 0; i < s_InstalledCount; ++i)
        if (s_Installed[i].classID == classID)
        {
            s_Installed[i] = { classID, stub, registerClass };
            return true;
        }
    if (s_InstalledCount >= kEngineClassCount)
        return false;
    s_Installed[s_InstalledCount++] = { classID, stub, registerClass };
    return true;
}

// Drops every installed implementation: each class registers its stand-in again. Test programs
// call it between test suites, with the reset of the class registry.
void ForgetEngineClassImplementations()
{
    // The slots hold plain values and searches stop at the count, so they need no clearing.
    // Classes that are already registered are not affected.
    s_InstalledCount = 0;
}

// NavMeshLayers, NavMesh, NavMeshAgent, NavMeshSettings, OffMeshLink, NavMeshObstacle.
void RegisterNavigationClasses(void*)
{
    // The stubs run in the order of this list, which is not ascending: 191 comes after 196.
    static const int kNavigationOrder[] = { 126, 194, 195, 196, 191, 208 };
    for (int classID : kNavigationOrder)
        CallStub(classID);
}

void RegisterAllClasses()
{
    // Navigation classes are left out because the module list below registers them; calling their
    // stubs here too would hand over their callbacks twice.
    for (int classID : kClassIDs)
        if (classID != 0 && !IsNavigationModuleClass(classID))
            CallStub(classID);
    InvokeModuleClassRegistrations(nullptr);
}
