/*
 * Connects the physics classes and services to engine code that knows them just as function
 * pointers. InstallPhysicsClassImplementations hands over each class's own registration function
 * together with its stub, then sets the hooks: cloth lookup for the renderer, script collisions,
 * scene cleanup on level unload, capsule height for primitives and the SDK getter for mesh
 * cooking. The small functions in the anonymous namespace adapt physics types to the plain
 * signatures that these hooks expect.
 */
#include "Runtime/Filters/Mesh/ClothRenderer.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/ScriptCollision.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/WheelCollider.h"

namespace
{
    // Ties three things together: the class ID, the RegisterClass function that acts as the stub,
    // and the static registration of T that takes over from it. T therefore needs both static
    // members.
    template<class T>
    void InstallClass(void (*stub)())
    {
        InstallEngineClassImplementation(T::GetClassIDStatic(), stub, &T::RegisterClassStatic);
    }

    // Looks the manager up at the time of the call, since the hook is set once and may run while
    // there is no manager; then nothing happens.
    void ResetSceneAfterLevelUnload()
    {
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->PhysicsResetAfterLevelUnload();
    }

    ClothDeformer* FindInteractiveCloth(Kesto::GameObject& go)
    {
        return Kesto::InteractiveCloth::FindOnGameObject(go);
    }

    // Takes the base Component so that the primitive code needs no collider type. A component of
    // another class is left as it is.
    void SetCapsuleHeight(Kesto::Component& capsule, float height)
    {
        if (capsule.IsDerivedFrom(CapsuleCollider::GetClassIDStatic()))
            static_cast<CapsuleCollider&>(capsule).SetHeight(height);
    }
}

void InstallPhysicsClassImplementations()
{
    // A physics class without a line here keeps its stub, so a new class needs one, bases such as
    // Collider and Joint included.
    InstallClass<PhysicsManager>(&RegisterClass_PhysicsManager);
    InstallClass<PhysicMaterial>(&RegisterClass_PhysicMaterial);
    InstallClass<Collider>(&RegisterClass_Collider);
    InstallClass<BoxCollider>(&RegisterClass_BoxCollider);
    InstallClass<SphereCollider>(&RegisterClass_SphereCollider);
    InstallClass<CapsuleCollider>(&RegisterClass_CapsuleCollider);
    InstallClass<MeshCollider>(&RegisterClass_MeshCollider);
    InstallClass<WheelCollider>(&RegisterClass_WheelCollider);
    InstallClass<RaycastCollider>(&RegisterClass_RaycastCollider);
    InstallClass<Rigidbody>(&RegisterClass_Rigidbody);
    InstallClass<ConstantForce>(&RegisterClass_ConstantForce);
    InstallClass<CharacterController>(&RegisterClass_CharacterController);
    InstallClass<Kesto::Joint>(&RegisterClass_Joint);
    InstallClass<Kesto::HingeJoint>(&RegisterClass_HingeJoint);
    InstallClass<Kesto::FixedJoint>(&RegisterClass_FixedJoint);
    InstallClass<Kesto::SpringJoint>(&RegisterClass_SpringJoint);
    InstallClass<Kesto::CharacterJoint>(&RegisterClass_CharacterJoint);
    InstallClass<Kesto::ConfigurableJoint>(&RegisterClass_ConfigurableJoint);
    InstallClass<Kesto::Cloth>(&RegisterClass_Cloth);
    InstallClass<Kesto::InteractiveCloth>(&RegisterClass_InteractiveCloth);
    InstallClass<Kesto::SkinnedCloth>(&RegisterClass_SkinnedCloth);
    // The cloth renderer draws the interactive cloth of its game object.
    ClothRenderer::SetFindClothFunction(&FindInteractiveCloth);
    InstallScriptCollisionService();
    // The loading hooks start from a zeroed record with one entry filled in, while the primitive
    // hooks further down are read first, so that entries set elsewhere survive.
    LevelLoadingHooks loading = {};
    loading.physicsCleanupScene = &ResetSceneAfterLevelUnload;
    SetLevelLoadingHooks(loading);
    PrimitiveHooks primitives = GetPrimitiveHooks();
    primitives.setCapsuleHeight = &SetCapsuleHeight;
    SetPrimitiveHooks(primitives);
    // Meshes cook their collision data for this SDK.
    SetCollisionMeshSDKGetter(&GetPhysicsSDK);
}
