/*
 * Compares a material's stored values with those of its kit material in the scene. The fixture's
 * materials are reset and awakened, so each test starts with defaults and a live kit material. The
 * tests cover the anisotropy limit, the bounce range, the copy into material zero and the copies
 * made for single colliders.
 */
#include "Platform/PhysicsKit/Material.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsTestSupport.h"

namespace
{
    class PhysicMaterialTest : public PhysicsTest
    {
    protected:
        PhysicMaterial& NewMaterial()
        {
            PhysicMaterial* material = static_cast<PhysicMaterial*>(
                Object::CreateByClassID(PhysicMaterial::GetClassIDStatic(), 0, kMemPhysics, kRegisterNow));
            ResetAndAwake(*material);
            m_Made.push_back(material->GetInstanceID());
            return *material;
        }
    };
}

TEST_F(PhysicMaterialTest, NewMaterialHasTheDefaultsAndIsotropicFriction)
{
    PhysicMaterial& material = NewMaterial();
    EXPECT_FLOAT_EQ(0.4f, material.GetDynamicFriction());
    EXPECT_FLOAT_EQ(0.4f, material.GetStaticFriction());
    EXPECT_EQ(0, material.GetBounciness());
    EXPECT_EQ(0, material.GetFrictionCombine());
    ASSERT_NE(nullptr, material.GetKitMaterial());
    EXPECT_EQ(0u, material.GetKitMaterial()->getFlags() & PhysicsKit::kMaterialAnisotropic);
    // Index 0 is the scene's own default, so a new material must have another.
    EXPECT_NE(0, material.GetMaterialIndex());
}

TEST_F(PhysicMaterialTest, AnisotropyNeedsADirectionOfAtLeastATenth)
{
    PhysicMaterial& material = NewMaterial();
    // Length 0.05 is under the limit of 0.1, so friction stays isotropic.
    material.SetFrictionDirection2(Vector3f(0, 0, 0.05f));
    EXPECT_EQ(0u, material.GetKitMaterial()->getFlags() & PhysicsKit::kMaterialAnisotropic);
    material.SetFrictionDirection2(Vector3f(0, 0, 2));
    EXPECT_NE(0u, material.GetKitMaterial()->getFlags() & PhysicsKit::kMaterialAnisotropic);
    const PhysicsKit::Vec3 direction = material.GetKitMaterial()->getDirOfAnisotropy();
    // The direction of length 2 reaches the kit as a unit vector.
    EXPECT_FLOAT_EQ(1.0f, direction.z);
}

TEST_F(PhysicMaterialTest, LoadedBouncinessIsClampedForTheKit)
{
    const struct { float stored, kit; } cases[] = { { 1.5f, 1.0f }, { -0.3f, 0.0f }, { 0.25f, 0.25f } };
    for (const auto& c : cases)
    {
        PhysicMaterial& material = NewMaterial();
        material.SetBounciness(c.stored);
        // The load path builds the description, where the bounce is limited; the last check shows
        // that the field keeps the stored number.
        material.AwakeAfterLoad(1);
        EXPECT_FLOAT_EQ(c.kit, material.GetKitMaterial()->getRestitution()) << c.stored;
        EXPECT_FLOAT_EQ(c.stored, material.GetBounciness());
    }
}

TEST_F(PhysicMaterialTest, TheDefaultMaterialIsCopiedIntoMaterialZero)
{
    PhysicsKit::Material* zero = GetDynamicsScene()->getMaterialFromIndex(0);
    // The scene's own value, different from the 0.4 of a new material, so the final check can tell
    // that it was restored.
    EXPECT_FLOAT_EQ(0.6f, zero->getStaticFriction());
    PhysicMaterial& material = NewMaterial();
    m_Manager->SetDefaultMaterial(PPtr<PhysicMaterial>(&material));
    m_Manager->ApplyDefaultMaterial();
    // No ApplyDefaultMaterial call follows: the setter itself must carry the change into material
    // zero.
    material.SetStaticFriction(0.9f);
    EXPECT_FLOAT_EQ(0.9f, zero->getStaticFriction());
    m_Manager->SetDefaultMaterial(PPtr<PhysicMaterial>());
    m_Manager->ApplyDefaultMaterial();
    EXPECT_FLOAT_EQ(0.6f, zero->getStaticFriction());
}

TEST_F(PhysicMaterialTest, InstantiatedMaterialsAreNamedAndKeptPerCollider)
{
    BoxCollider& first = NewFloor();
    // Two colliders give two owner IDs for the copies.
    BoxCollider& second = NewFloor(Vector3f(20, 0, 0));
    PhysicMaterial* fresh = PhysicMaterial::GetInstantiatedMaterial(nullptr, &first);
    m_Made.push_back(fresh->GetInstanceID());
    EXPECT_STREQ("Default (Instance)", fresh->GetName());
    EXPECT_FLOAT_EQ(0.4f, fresh->GetStaticFriction());
    EXPECT_EQ(fresh, PhysicMaterial::GetInstantiatedMaterial(fresh, &first));
    PhysicMaterial& shared = NewMaterial();
    shared.SetName("Ice");
    // Differs from the default 0.4, so a copy that had just been reset would fail the check below.
    shared.SetDynamicFriction(0.05f);
    PhysicMaterial* copy = PhysicMaterial::GetInstantiatedMaterial(&shared, &second);
    m_Made.push_back(copy->GetInstanceID());
    EXPECT_STREQ("Ice (Instance)", copy->GetName());
    EXPECT_FLOAT_EQ(0.05f, copy->GetDynamicFriction());
    EXPECT_NE(&shared, copy);
    second.SetMaterial(PPtr<PhysicMaterial>(copy));
    // The shape refers to its material by the kit's index, so this shows that the copy had a kit
    // material when it was assigned.
    EXPECT_EQ(copy->GetMaterialIndex(), second.GetShape()->getMaterial());
}
