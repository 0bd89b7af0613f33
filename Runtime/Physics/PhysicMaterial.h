/*
 * Declares an engine object whose serialized surface values are backed by a kit material that
 * exists while the main scene does. Getters read the fields; the setters also pass a change on to
 * the kit material and, for the default material, to the scene's material zero. A saved entry
 * pairs a material with its description, so the values can cross from one scene to the next.
 */
#pragma once

#include "Platform/PhysicsKit/Descriptors.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace PhysicsKit
{
    class Material;
}
class Collider;

// Friction and bounce of surfaces; owns one kit material of the main scene.
class PhysicMaterial : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(PhysicMaterial, NamedObject, 134, false)
public:
    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicMaterial() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void AwakeAfterLoad(int mode) override;
    bool ReleaseDeviceResources() override;

    float GetDynamicFriction() const { return m_DynamicFriction; }
    void SetDynamicFriction(float value);
    float GetStaticFriction() const { return m_StaticFriction; }
    void SetStaticFriction(float value);
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float value);
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    void SetDynamicFriction2(float value);
    float GetStaticFriction2() const { return m_StaticFriction2; }
    void SetStaticFriction2(float value);
    int GetFrictionCombine() const { return m_FrictionCombine; }
    void SetFrictionCombine(int mode);
    int GetBounceCombine() const { return m_BounceCombine; }
    void SetBounceCombine(int mode);
    const Vector3f& GetFrictionDirection2() const { return m_FrictionDirection2; }
    void SetFrictionDirection2(const Vector3f& direction);

    // The kit's index of this material: 0 (the scene default) while it has none.
    int GetMaterialIndex() const { return m_MaterialIndex < 0 ? 0 : m_MaterialIndex; }
    // Null before the first load with a scene and after a release, so callers have to check it.
    PhysicsKit::Material* GetKitMaterial() const { return m_KitMaterial; }
    // Keeps the values over a scene replacement: release now, recreate from the description.
    void SaveAndRelease(PhysicsKit::MaterialDesc& desc);
    void RecreateFrom(const PhysicsKit::MaterialDesc& desc);

    // Both do nothing while there is no kit material.
    void ApplyAnisotropy();
    void CopyToDefaultMaterial();

    // A material the collider may change alone.
    static PhysicMaterial* GetInstantiatedMaterial(PhysicMaterial* material, Collider* collider);

    static void InitializeClass();
    static void CleanupClass() {}

private:
    PhysicsKit::MaterialDesc BuildDesc() const;
    void AfterChange();

    // Kept at the length it was given; it is scaled to unit length just for the kit, and a length
    // below 0.1 means isotropic.
    Vector3f m_FrictionDirection2;
    int m_FrictionCombine;
    int m_BounceCombine;
    float m_DynamicFriction;
    float m_StaticFriction;
    // Holds the value as set, even outside 0 to 1; BuildDesc limits what the kit receives.
    float m_Bounciness;
    float m_DynamicFriction2;
    float m_StaticFriction2;
    // -1 until a kit material has been created, which GetMaterialIndex turns into 0.
    int m_MaterialIndex;
    PhysicsKit::Material* m_KitMaterial;
    // Instance ID of the collider this copy was made for, or 0. It is not serialized, so a loaded
    // material belongs to no collider.
    int m_OwnerInstanceID;
};

template<class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The strings are the stored names. Changing one loses saved values unless the old name is
    // registered as a rename, as InitializeClass does for the bounce.
    transfer.Transfer(m_DynamicFriction, "dynamicFriction");
    transfer.Transfer(m_StaticFriction, "staticFriction");
    transfer.Transfer(m_Bounciness, "bounciness");
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2");
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}

// The pointer does not own the material, which must outlive the entry.
struct SavedMaterial
{
    PhysicMaterial* material;
    PhysicsKit::MaterialDesc desc;
};
// Every loaded material's kit material, saved and released (before the main scene goes).
void SaveAndReleaseMaterials(dynamic_array<SavedMaterial>& saved);

void RegisterClass_PhysicMaterial();
