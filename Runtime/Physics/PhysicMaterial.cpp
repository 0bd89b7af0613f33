/*
 * Stores friction and bounce values and mirrors them into a kit material of the main scene.
 * Loading creates or refreshes that kit material from the fields, while a setter writes its field
 * and then the live kit material. When the object is the manager's cached default, its values are
 * also copied into the scene's material zero. Without a scene the fields alone hold the values.
 * For a scene replacement, the values are saved and the kit material released first, then a new
 * one is made in the new scene.
 */
#include "Runtime/Physics/PhysicMaterial.h"

#include <cmath>
#include "Platform/PhysicsKit/Material.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"
#include "Runtime/Utilities/EngineString.h"

// No kit material is made here; that waits for AwakeAfterLoad, when the fields hold their final
// values.
PhysicMaterial::PhysicMaterial(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_FrictionDirection2(0, 0, 0), m_FrictionCombine(0), m_BounceCombine(0), m_DynamicFriction(0.4f),
      m_StaticFriction(0.4f), m_Bounciness(0), m_DynamicFriction2(0), m_StaticFriction2(0), m_MaterialIndex(-1),
      m_KitMaterial(nullptr), m_OwnerInstanceID(0)
{
}

PhysicMaterial::~PhysicMaterial()
{
    ReleaseDeviceResources();
}

// Changes the fields alone. A live kit material keeps its old values until AwakeAfterLoad runs.
void PhysicMaterial::Reset()
{
    Super::Reset();
    m_DynamicFriction = 0.4f;
    m_StaticFriction = 0.4f;
    m_Bounciness = 0;
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_DynamicFriction2 = 0;
    m_StaticFriction2 = 0;
    m_FrictionDirection2 = Vector3f(0, 0, 0);
}

bool PhysicMaterial::ReleaseDeviceResources()
{
    if (m_KitMaterial != nullptr)
    {
        // The kit material belongs to the scene, so without a scene there is nothing to hand it
        // back to and the pointer is just dropped.
        if (PhysicsKit::Scene* scene = GetDynamicsScene())
            scene->releaseMaterial(*m_KitMaterial);
        // Clearing the pointer makes a second call harmless, such as the destructor's after
        // SaveAndRelease.
        m_KitMaterial = nullptr;
    }
    return true;
}

// The friction direction is not part of what is filled in here; ApplyAnisotropy sets it on the kit
// material.
PhysicsKit::MaterialDesc PhysicMaterial::BuildDesc() const
{
    PhysicsKit::MaterialDesc desc;
    desc.dynamicFriction = m_DynamicFriction;
    desc.staticFriction = m_StaticFriction;
    // The kit gets a value from 0 to 1 while the field keeps what was stored: 1.5 becomes 1, -0.3
    // becomes 0 and 0.25 stays.
    desc.restitution = m_Bounciness < 0 ? 0 : (m_Bounciness > 1 ? 1 : m_Bounciness);
    desc.dynamicFrictionV = m_DynamicFriction2;
    desc.staticFrictionV = m_StaticFriction2;
    desc.frictionCombineMode = m_FrictionCombine;
    desc.restitutionCombineMode = m_BounceCombine;
    return desc;
}

void PhysicMaterial::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    const PhysicsKit::MaterialDesc desc = BuildDesc();
    // A repeated call, as after an edit, updates the existing kit material in place, so its index
    // stays valid for shapes that use it.
    if (m_KitMaterial == nullptr)
    {
        m_KitMaterial = scene->createMaterial(desc);
        m_MaterialIndex = m_KitMaterial != nullptr ? m_KitMaterial->getMaterialIndex() : -1;
    }
    else
        m_KitMaterial->loadFromDesc(desc);
    // This follows the load from the description, which lacks the direction. The copy to material
    // zero comes last so that it takes the finished kit material.
    ApplyAnisotropy();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->GetCachedDefaultMaterial() == this)
        CopyToDefaultMaterial();
}

void PhysicMaterial::ApplyAnisotropy()
{
    if (m_KitMaterial == nullptr)
        return;
    // The kit gets a unit vector: (0, 0, 2) becomes (0, 0, 1). A length below 0.1, such as that of
    // (0, 0, 0.05), means equal friction in every direction, and the limit also keeps the division
    // away from zero.
    const float length = Magnitude(m_FrictionDirection2);
    if (length < 0.1f)
    {
        m_KitMaterial->setDirOfAnisotropy(PhysicsKit::Vec3(0, 0, 0));
        // Clears this one bit and leaves the other flags as they were.
        m_KitMaterial->setFlags(m_KitMaterial->getFlags() & ~uint32_t(PhysicsKit::kMaterialAnisotropic));
    }
    else
    {
        m_KitMaterial->setDirOfAnisotropy(ToKit(m_FrictionDirection2 / length));
        m_KitMaterial->setFlags(m_KitMaterial->getFlags() | PhysicsKit::kMaterialAnisotropic);
    }
}

void PhysicMaterial::CopyToDefaultMaterial()
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    PhysicsKit::Material* standard = scene != nullptr ? scene->getMaterialFromIndex(0) : nullptr;
    if (m_KitMaterial == nullptr || standard == nullptr)
        return;
    PhysicsKit::MaterialDesc desc;
    // The values are read back from the kit material, not from the fields, so callers must update
    // it before they come here.
    m_KitMaterial->saveToDesc(desc);
    standard->loadFromDesc(desc);
}

// The last step of each setter, because the copy reads the kit material the setter has just
// changed.
void PhysicMaterial::AfterChange()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->GetCachedDefaultMaterial() == this)
        CopyToDefaultMaterial();
}

// The setters share this pattern: the field is written in any case, and a live kit material gets
// the value at once. Without one, the value waits in the field for AwakeAfterLoad.
void PhysicMaterial::SetDynamicFriction(float value)
{
    m_DynamicFriction = value;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setDynamicFriction(value);
    AfterChange();
}

void PhysicMaterial::SetStaticFriction(float value)
{
    m_StaticFriction = value;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setStaticFriction(value);
    AfterChange();
}

void PhysicMaterial::SetBounciness(float value)
{
    m_Bounciness = value;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setRestitution(value);
    AfterChange();
}

void PhysicMaterial::SetDynamicFriction2(float value)
{
    m_DynamicFriction2 = value;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setDynamicFrictionV(value);
    AfterChange();
}

void PhysicMaterial::SetStaticFriction2(float value)
{
    m_StaticFriction2 = value;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setStaticFrictionV(value);
    AfterChange();
}

void PhysicMaterial::SetFrictionCombine(int mode)
{
    m_FrictionCombine = mode;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setFrictionCombineMode(mode);
    AfterChange();
}

void PhysicMaterial::SetBounceCombine(int mode)
{
    m_BounceCombine = mode;
    if (m_KitMaterial != nullptr)
        m_KitMaterial->setRestitutionCombineMode(mode);
    AfterChange();
}

void PhysicMaterial::SetFrictionDirection2(const Vector3f& direction)
{
    m_FrictionDirection2 = direction;
    // No null check is needed here, as ApplyAnisotropy returns early without a kit material.
    ApplyAnisotropy();
    AfterChange();
}

void PhysicMaterial::SaveAndRelease(PhysicsKit::MaterialDesc& desc)
{
    // Saving must come before the release, which clears the pointer. A material without a kit
    // material is described from its fields.
    if (m_KitMaterial != nullptr)
        m_KitMaterial->saveToDesc(desc);
    else
        desc = BuildDesc();
    ReleaseDeviceResources();
}

// Call it after SaveAndRelease: the pointer is overwritten, so a kit material still held would not
// be released.
void PhysicMaterial::RecreateFrom(const PhysicsKit::MaterialDesc& desc)
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    m_KitMaterial = scene->createMaterial(desc);
    m_MaterialIndex = m_KitMaterial != nullptr ? m_KitMaterial->getMaterialIndex() : -1;
    // Sets the anisotropy again and, for the default material, refills material zero of the new
    // scene.
    AwakeAfterLoad(0);
}

namespace
{
    // Leaves out AwakeAfterLoad so that the caller can fill in values before the kit material is
    // created.
    PhysicMaterial* NewMaterial(const char* name)
    {
        PhysicMaterial* material = static_cast<PhysicMaterial*>(
            Object::CreateByClassID(PhysicMaterial::GetClassIDStatic(), 0, kMemPhysics, kRegisterNow));
        if (material == nullptr)
            return nullptr;
        material->Reset();
        material->SetName(name);
        return material;
    }
}

PhysicMaterial* PhysicMaterial::GetInstantiatedMaterial(PhysicMaterial* material, Collider* collider)
{
    const int owner = collider != nullptr ? collider->GetInstanceID() : 0;
    // The copy already made for this collider is returned as it is, so repeated calls do not pile
    // up copies. A null collider counts as owner 0, which matches materials that no collider owns.
    if (material != nullptr && material->m_OwnerInstanceID == owner)
        return material;
    // "Ice" becomes "Ice (Instance)"; copying that for another collider adds the suffix again.
    const EngineString name = material != nullptr ? EngineString(material->GetName()) + " (Instance)" : EngineString("Default (Instance)");
    PhysicMaterial* copy = NewMaterial(name.c_str());
    // If creation fails the caller gets its own material back, which may be null.
    if (copy == nullptr)
        return material;
    copy->m_OwnerInstanceID = owner;
    if (material != nullptr)
    {
        copy->m_FrictionCombine = material->m_FrictionCombine;
        copy->m_BounceCombine = material->m_BounceCombine;
        copy->m_DynamicFriction = material->m_DynamicFriction;
        copy->m_StaticFriction = material->m_StaticFriction;
        copy->m_Bounciness = material->m_Bounciness;
        copy->m_DynamicFriction2 = material->m_DynamicFriction2;
        copy->m_StaticFriction2 = material->m_StaticFriction2;
        copy->m_FrictionDirection2 = material->m_FrictionDirection2;
    }
    // Runs after the fields are copied, so the kit material starts with the source's values. The
    // collider is not changed; the caller has to assign the copy.
    copy->AwakeAfterLoad(0);
    return copy;
}

void SaveAndReleaseMaterials(dynamic_array<SavedMaterial>& saved)
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(PhysicMaterial::GetClassIDStatic(), &materials, true);
    for (Object* object : materials)
    {
        SavedMaterial entry;
        entry.material = static_cast<PhysicMaterial*>(object);
        entry.material->SaveAndRelease(entry.desc);
        // Entries are added to what the list already holds.
        saved.push_back(entry);
    }
}

void PhysicMaterial::InitializeClass()
{
    // Lets data stored under "bouncyness" load into the field that Transfer calls "bounciness".
    RegisterFieldRename("PhysicMaterial", "bouncyness", "bounciness");
}

KESTO_IMPLEMENT_OBJECT_CLASS(PhysicMaterial)
KESTO_IMPLEMENT_CLASS_REGISTRATION(PhysicMaterial, &PhysicMaterial::InitializeClass, nullptr, &PhysicMaterial::CleanupClass)
