/*
 * Checks the bounds calculation and level forcing on real game objects with a minimal renderer
 * class. The fixture registers the classes, installs UnitBounds as the source of renderer bounds
 * and destroys what each test made. The tests build groups with AddLevel, call the LOD utilities
 * and compare the results with boxes worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/LODGroup.h"
#include "Runtime/Misc/LODUtility.h"
#include "Runtime/Utilities/MemoryManager.h"

using Kesto::Component;
using Kesto::GameObject;

namespace
{
// 25 is the class id the LOD utilities test against; 23 is registered as derived from it.
enum { kRenderer = 25, kMeshRenderer = 23 };

class TestRenderer : public Component
{
public:
    TestRenderer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    // Reports the derived class, so the renderer is accepted through its base class and not by an
    // equal id.
    int GetInstanceClassID() const override { return kMeshRenderer; }
};

// Every game object with a renderer is a box of half size 2 around (1, 0, 0) in its own space.
bool UnitBounds(GameObject& gameObject, AABB& bounds)
{
    if (gameObject.QueryComponentExactClass(kMeshRenderer) == nullptr)
        return false;
    // Centre and half size: the box spans -1 to 3 in x and -2 to 2 in y and z.
    bounds = AABB(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f));
    return true;
}

// Registers the classes once per registry, but renews the component and message tables for every
// test, because TearDown cleans up part of that state.
class LODUtilityFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (Object::FindClassInfo(kMeshRenderer) == nullptr)
        {
            GameObject::RegisterClassStatic();
            Transform::RegisterClassStatic();
            // The base class is registered before the class that names it as its base.
            Object::RegisterClass(kRenderer, 2, "Renderer", sizeof(TestRenderer), nullptr, true);
            Object::RegisterClass(kMeshRenderer, kRenderer, "MeshRenderer", sizeof(TestRenderer),
                [](MemoryLabel label, ObjectCreationMode mode) -> Object* { return KESTO_NEW(TestRenderer, label)(label, mode); }, false);
            Object::InitializeAllClasses();
        }
        CleanupComponentRequirementTables();
        GameObject::InitializeClass();
        Transform::InitializeClass();
        CleanupMessageHandler();
        InitializeMessageHandler();
        BuildMessageHandlerTables();
        // Without this callback no renderer would have bounds, and every group would come out as
        // empty.
        SetCalculateLocalAABBFunction(&UnitBounds);
    }
    void TearDown() override
    {
        SetCalculateLocalAABBFunction(nullptr);
        // Looked up by id, because a test may already have destroyed the object.
        for (int32_t id : m_Made)
            if (Object* object = Object::FindByInstanceID(id))
                DestroyObjectImmediate(object);
        Transform::CleanupClass();
        GameObject::InitializeClass();
    }
    GameObject& NewGameObject(bool withRenderer)
    {
        GameObject* go = static_cast<GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
        m_Made.push_back(go->GetInstanceID());
        // The Transform (class 4) is added to every object, as TransformOf dereferences it
        // unchecked.
        AddComponentByClassID(*go, 4, nullptr, nullptr);
        if (withRenderer)
            AddComponentByClassID(*go, kMeshRenderer, nullptr, nullptr);
        return *go;
    }
    static Transform& TransformOf(GameObject& go) { return *QueryTransform(go); }
    // Null renderers are accepted, so tests can build levels with empty references.
    static void AddLevel(LODGroup& group, std::vector<Component*> renderers)
    {
        LOD lod;
        for (Component* renderer : renderers)
            lod.renderers.push_back(PPtr<Component>(renderer));
        group.GetLODs().push_back(lod);
    }
    std::vector<int32_t> m_Made;
};

TEST_F(LODUtilityFixture, BoundsOfAnEmptyGroupAreTheUnitAtTheOriginOverTheScale)
{
    GameObject& owner = NewGameObject(false);
    GameObject& plain = NewGameObject(false);
    LODGroup group;
    group.SetTransform(&TransformOf(owner));
    AddLevel(group, { nullptr, QueryTransform(plain) });   // no renderer; not a renderer
    AddLODGroupToManager(group);
    // Starts away from the origin, so that the reset to zero can be seen.
    group.SetLocalReferencePoint(Vector3f(5.0f, 5.0f, 5.0f));

    RecalculateLODGroupBounds(group);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), group.GetLocalReferencePoint());
    EXPECT_FLOAT_EQ(1.0f, group.GetSize());

    // The largest absolute component is 4, so the fallback size 1 becomes 0.25.
    TransformOf(owner).SetLocalScale(Vector3f(1.0f, -4.0f, 2.0f));
    RecalculateLODGroupBounds(group);
    EXPECT_FLOAT_EQ(0.25f, group.GetSize());
    // The manager's entry follows both setters.
    LODGroupEntry* entry = FindLODGroupEntry(group);
    ASSERT_NE(nullptr, entry);
    EXPECT_FLOAT_EQ(0.25f, entry->size);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), entry->localReferencePoint);
    // The group is a local variable, but the table outlives the test.
    RemoveLODGroupFromManager(group);
}

TEST_F(LODUtilityFixture, BoundsCoverEveryLevelInGroupSpace)
{
    GameObject& owner = NewGameObject(false);
    TransformOf(owner).SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    // The offset of 100 must cancel out, because the bounds are measured in the group's own space.
    TransformOf(owner).SetLocalPosition(Vector3f(100.0f, 0.0f, 0.0f));
    GameObject& near = NewGameObject(true);
    GameObject& far = NewGameObject(true);
    GameObject& detached = NewGameObject(true);
    // Keeping the local values places both children directly in owner's space, so the owner's
    // scale does not change their boxes there.
    TransformOf(near).SetParent(&TransformOf(owner), kLocalValuesStay);
    TransformOf(far).SetParent(&TransformOf(owner), kLocalValuesStay);
    TransformOf(far).SetLocalPosition(Vector3f(0.0f, 0.0f, 10.0f));
    Component* detachedRenderer = detached.QueryComponentExactClass(kMeshRenderer);
    // Removing the component and then clearing its back pointer leaves a renderer without a game
    // object, which the calculation must skip.
    detached.RemoveComponentAtIndex(detached.GetComponentIndex(detachedRenderer));
    detachedRenderer->SetGameObjectInternal(nullptr);

    LODGroup group;
    group.SetTransform(&TransformOf(owner));
    AddLevel(group, { near.QueryComponentExactClass(kMeshRenderer) });
    AddLevel(group, { far.QueryComponentExactClass(kMeshRenderer), detachedRenderer });
    RecalculateLODGroupBounds(group);

    // Boxes x -1..3, y -2..2, z -2..2 and z 8..12 in group space: size 14, over scale 2.
    Vector3f point = group.GetLocalReferencePoint();
    // The centre is (-1 + 3) / 2 = 1 in x and (-2 + 12) / 2 = 5 in z.
    EXPECT_NEAR(1.0f, point.x, 1e-4f);
    EXPECT_NEAR(0.0f, point.y, 1e-4f);
    EXPECT_NEAR(5.0f, point.z, 1e-4f);
    // The longest side runs from -2 to 12 in z, which is 14, and 14 / 2 = 7.
    EXPECT_NEAR(7.0f, group.GetSize(), 1e-4f);
    // It no longer belongs to a game object, so destroying the objects in TearDown would not reach
    // it.
    DestroySingleObject(detachedRenderer);
}

TEST_F(LODUtilityFixture, ScaledGroupWithOneBoxOfWidthFourHasSizeTwo)
{
    GameObject& owner = NewGameObject(true);
    TransformOf(owner).SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    LODGroup group;
    group.SetTransform(&TransformOf(owner));
    AddLevel(group, { owner.QueryComponentExactClass(kMeshRenderer) });
    RecalculateLODGroupBounds(group);
    // The renderer sits on the group's own object, so its box keeps width 4 in group space, and 4
    // / 2 = 2.
    EXPECT_NEAR(2.0f, group.GetSize(), 1e-5f);
}

TEST_F(LODUtilityFixture, ForcingSetsAndClearsTheMaskAndRefusesOutsideLevels)
{
    LODGroup group;
    AddLevel(group, {});
    AddLevel(group, {});
    {
        LogCapture log;
        // Level 1 exists, but the group has no manager entry yet, so the call only warns.
        ForceLODLevel(group, 1);
        EXPECT_EQ(1, log.Count("SetLODs: Attempting to force a LOD outside the number available LODs"));
    }
    AddLODGroupToManager(group);
    LODGroupEntry* entry = FindLODGroupEntry(group);
    ASSERT_NE(nullptr, entry);
    ForceLODLevel(group, 1);
    // Level 1 is bit 1, hence the value 2.
    EXPECT_EQ(2, entry->forceLODMask);
    {
        LogCapture log;
        // Two levels allow indices 0 and 1. A refused index must leave the earlier mask as it was.
        ForceLODLevel(group, 2);
        EXPECT_EQ(1, log.Count("SetLODs: Attempting to force a LOD outside the number available LODs"));
        EXPECT_EQ(2, entry->forceLODMask);
    }
    // A negative index is no error: it ends the forcing without a warning.
    ForceLODLevel(group, -1);
    EXPECT_EQ(0, entry->forceLODMask);
    RemoveLODGroupFromManager(group);
}
}
