/*
 * Builds a named game object for one of six shapes by using the type number as an index into a
 * constant table. The mesh is handed to the filter first, then the collider is adjusted, and the
 * material comes last. Most of these steps go through one file-wide table of function pointers
 * that starts out all null, so SetPrimitiveHooks has to run before CreatePrimitive for them to
 * take effect.
 */
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/Utilities/HookTableDefaults.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
    enum
    {
        kMeshClassID = 43,
        kMeshFilterClassID = 33,
        kMeshRendererClassID = 23,
        kColliderClassID = 56,
        kCapsuleColliderClassID = 136,
    };

    enum ColliderSetUp
    {
        kNoSetUp,
        kCapsuleHeightTwo,
        kResetAndAwake,
    };

    struct PrimitiveEntry
    {
        const char* name;
        const char* collider;
        const char* mesh;
        ColliderSetUp setUp;
    };

    // The row order must match PrimitiveType: type 3 picks the fourth row, "Cube" with a
    // BoxCollider.
    const PrimitiveEntry kPrimitives[] = {
        { "Sphere", "SphereCollider", "New-Sphere.fbx", kNoSetUp },
        { "Capsule", "CapsuleCollider", "New-Capsule.fbx", kCapsuleHeightTwo },
        { "Cylinder", "CapsuleCollider", "New-Cylinder.fbx", kCapsuleHeightTwo },
        { "Cube", "BoxCollider", "Cube.fbx", kResetAndAwake },
        { "Plane", "MeshCollider", "New-Plane.fbx", kResetAndAwake },
        { "Quad", "MeshCollider", "Quad.fbx", kResetAndAwake },
    };

    PrimitiveHooks s_Hooks = {};
}

Kesto::GameObject* CreatePrimitive(int type)
{
    // The bound follows the table size, so six rows accept 0 to 5, while 6 and -1 leave before any
    // object is made.
    if (type < 0 || type >= int(sizeof(kPrimitives) / sizeof(kPrimitives[0])))
        return nullptr;
    const PrimitiveEntry& entry = kPrimitives[type];
    Kesto::GameObject& go = CreateGameObjectWithComponents(entry.name, "MeshFilter", entry.collider, "MeshRenderer", nullptr);

    Object* mesh = GetDefaultResourceTable().GetResource(kMeshClassID, entry.mesh);
    if (Kesto::Component* filter = go.QueryComponentDerivedFrom(kMeshFilterClassID))
        if (s_Hooks.setSharedMesh != nullptr)
            s_Hooks.setSharedMesh(*filter, mesh);

    if (Kesto::Component* collider = go.QueryComponentDerivedFrom(kColliderClassID))
    {
        // The class check keeps a collider that is no capsule away from the height hook. A
        // kNoSetUp row such as Sphere passes both branches untouched.
        if (entry.setUp == kCapsuleHeightTwo && collider->IsDerivedFrom(kCapsuleColliderClassID))
        {
            if (s_Hooks.setCapsuleHeight != nullptr)
                s_Hooks.setCapsuleHeight(*collider, 2.0f);
        }
        else if (entry.setUp == kResetAndAwake)
            ResetAndAwake(*collider);
    }

    // The default material is asked for only when there is a hook to receive it; without a getter
    // the hook gets null for index 0.
    if (Kesto::Component* renderer = go.QueryComponentDerivedFrom(kMeshRendererClassID))
        if (s_Hooks.setMaterial != nullptr)
            s_Hooks.setMaterial(*renderer, s_Hooks.getDefaultMaterial != nullptr ? s_Hooks.getDefaultMaterial() : nullptr, 0);
    return &go;
}

void SetPrimitiveHooks(const PrimitiveHooks& hooks)
{
    // The whole table is copied, so entries left null in the argument also clear hooks set
    // earlier.
    s_Hooks = hooks;
}

const PrimitiveHooks& GetPrimitiveHooks()
{
    return s_Hooks;
}

namespace
{
    void ListPrimitiveHooksAtDefault(dynamic_array<const char*>& out)
    {
        const PrimitiveHooks defaults = {};
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, setSharedMesh);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, setCapsuleHeight);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, setMaterial);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, getDefaultMaterial);
    }
    KESTO_REGISTER_HOOK_TABLE(PrimitiveHooks, ListPrimitiveHooksAtDefault);
}
