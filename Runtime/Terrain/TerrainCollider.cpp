/*
 * Turns a terrain's heightmap into a height-field shape and its trees into separate capsule
 * actors. Create is the centre: it clears what exists, makes sure the heightmap has a physics
 * field, caches the inverse size, builds the shape and then adds the trees. The collider's node in
 * the heightmap's list is how later height changes find it, while the destruction of the data
 * arrives as a message to the game object. Both the node and the tree shapes have to be given up
 * before the collider goes away.
 */
#include "Runtime/Terrain/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // A zero size yields 0 instead of infinity, so texture coordinates on a flat or empty axis
    // come out as 0.
    float Reciprocal(float value)
    {
        return value != 0 ? 1.0f / value : 0.0f;
    }

    // Reacts to the destruction flag alone. Height changes need nothing here because the heightmap
    // re-creates the colliders in its list.
    void OnTerrainChanged(Object* receiver, int, MessageData& data)
    {
        if (data.GetInt() == kWillBeDestroyed)
            static_cast<TerrainCollider*>(receiver)->Cleanup();
    }
}

TerrainCollider::TerrainCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_CreateTreeColliders(true), m_HeightmapNode(this), m_CachedInvSize(0, 0, 0)
{
}

TerrainCollider::~TerrainCollider()
{
    // The heightmap's list must not keep a node that lives inside a destroyed collider.
    m_HeightmapNode.RemoveFromList();
    ReleaseTreeColliders();
}

TerrainData* TerrainCollider::GetTerrainData() const
{
    Object* object = Object::FindOrLoadObjectThreaded(m_TerrainData.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(TerrainData::GetClassIDStatic()) ? static_cast<TerrainData*>(object) : nullptr;
}

void TerrainCollider::SetTerrainData(PPtr<TerrainData> terrainData)
{
    if (terrainData == m_TerrainData)
        return;
    m_TerrainData = terrainData;
    // An inactive or disabled collider just remembers the new data. For an active one, null data
    // still goes through Create, whose first step removes the old shape.
    if (IsActive() && GetEnabled())
        Create(nullptr);
}

void TerrainCollider::Create(Rigidbody* ignoreRigidbody)
{
    // Runs before the checks below, so a call that finds no data or no height field leaves the
    // collider without any shape.
    Cleanup();
    TerrainData* terrain = GetTerrainData();
    if (terrain == nullptr)
        return;
    Heightmap& heightmap = terrain->GetHeightmap();
    if (heightmap.GetPhysicsHeightField() == nullptr)
        heightmap.CreateOrUpdatePhysicsHeightField();
    if (heightmap.GetPhysicsHeightField() == nullptr)
        return;
    const Vector3f& scale = heightmap.GetScale();
    // The size is the sample spacing times the number of gaps, one fewer than the samples: 33
    // samples 2 units apart span 64 units and give 1/64. The y scale is already the full height.
    m_CachedInvSize = Vector3f(Reciprocal(scale.x * float(heightmap.GetWidth() - 1)), Reciprocal(scale.y),
        Reciprocal(scale.z * float(heightmap.GetHeight() - 1)));
    PhysicsKit::HeightFieldShapeDesc desc;
    desc.heightField = heightmap.GetPhysicsHeightField();
    // Converts stored integer heights to world units. A terrain 600 high uses 600 / 32766 per
    // step, so the largest sample lands at 600.
    desc.heightScale = scale.y / float(Heightmap::kMaxHeight);
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    desc.holeMaterial = 1;
    desc.meshFlags = PhysicsKit::kMeshSmoothSphereCollisions;
    desc.materialIndexHighBits = uint16_t(heightmap.GetMaterialIndex() >> 7);
    FinalizeCreate(desc, true, ignoreRigidbody);
    if (m_Shape != nullptr)
        heightmap.AddCollider(m_HeightmapNode);
    if (m_CreateTreeColliders)
        CreateTreeColliders();
}

void TerrainCollider::ReleaseTreeColliders()
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    // Each tree has an actor of its own, so releasing the actor takes the shape with it. Without a
    // scene the list is simply emptied.
    if (scene != nullptr)
        for (PhysicsKit::Shape* shape : m_TreeShapes)
            scene->releaseActor(shape->getActor());
    m_TreeShapes.clear();
}

void TerrainCollider::CreateTreeColliders()
{
    TerrainData* terrain = GetTerrainData();
    PhysicsKit::Scene* scene = GetDynamicsScene();
    Transform* transform = GetTransformPtr();
    Kesto::GameObject* go = GetGameObjectPtr();
    if (terrain == nullptr || scene == nullptr || transform == nullptr || go == nullptr)
        return;
    PhysicsKit::CapsuleShapeDesc capsule;
    capsule.userData = this;
    PhysicMaterial* material = m_Material;
    capsule.materialIndex = uint16_t(material != nullptr ? material->GetMaterialIndex() : 0);
    PhysicsKit::ActorDesc actor;
    // One description serves all trees. The loop below changes the capsule's radius, height and
    // group and the actor's pose after this call, and createActor sees the current values.
    actor.addShape(capsule);
    const uint32_t messages = go->GetSupportedMessages();
    // Collision-stay wins when the object supports both kinds of message, giving group 2; enter or
    // exit alone gives 1.
    actor.group = uint16_t((messages & kHasCollisionStay) ? 2 : ((messages & kHasCollisionEnterExit) ? 1 : 0));

    const Heightmap& heightmap = terrain->GetHeightmap();
    const Vector3f origin = transform->GetPosition();
    const Vector3f scale = heightmap.GetScale();
    const Vector3f size(scale.x * float(heightmap.GetWidth() - 1), scale.y, scale.z * float(heightmap.GetHeight() - 1));
    TreeDatabase& trees = terrain->GetTreeDatabase();
    const dynamic_array<TreePrototype>& prototypes = trees.GetTreePrototypes();
    for (const TreeInstance& tree : trees.GetInstances())
    {
        if (tree.index < 0 || size_t(tree.index) >= prototypes.size())
        {
            ErrorString("Prototype for tree missing.");
            continue;
        }
        Kesto::GameObject* prefab = prototypes[size_t(tree.index)].prefab;
        if (prefab == nullptr)
            continue;
        CapsuleCollider* source =
            static_cast<CapsuleCollider*>(prefab->QueryComponentDerivedFrom(CapsuleCollider::GetClassIDStatic()));
        if (source == nullptr)
            continue;
        const float w = tree.widthScale, h = tree.heightScale;
        const float radius = std::fabs(w) * source->GetRadius();
        capsule.radius = std::max(1e-5f, radius);
        // The shape's height is the part between the two round caps. A capsule of radius 0.5 and
        // height 2 on a tree with width scale 2 has radius 1, so 2 - 2 is left and the minimum of
        // 1e-5 applies.
        capsule.height = std::max(1e-5f, std::max(1e-5f, std::fabs(h * source->GetHeight())) - 2 * radius);
        capsule.group = uint16_t(prefab->GetLayer());
        const Vector3f& c = source->GetCenter();
        // The tree's position is a fraction of the terrain's size, while the capsule's centre is
        // an offset in units scaled by the tree's width and height. The prefab's own position
        // plays no part.
        actor.globalPose = KitPose(Vector3f(origin.x + size.x * tree.position.x + w * c.x, origin.y + size.y * tree.position.y + h * c.y,
            origin.z + size.z * tree.position.z + w * c.z), Quaternionf::identity());
        PhysicsKit::Actor* made = scene->createActor(actor);
        if (made == nullptr || made->getNbShapes() == 0)
        {
            // One failure removes the trees already made, so the terrain does not end up with
            // colliders on just some of them.
            ErrorString("Could not create tree colliders. Maybe there are more Trees then PhysX can handle?");
            ReleaseTreeColliders();
            return;
        }
        m_TreeShapes.push_back(made->getShapes()[0]);
    }
}

void TerrainCollider::Cleanup()
{
    Collider::Cleanup();
    ReleaseTreeColliders();
    m_HeightmapNode.RemoveFromList();
}

void TerrainCollider::SyncStaticShapePose()
{
    Transform* transform = GetTransformPtr();
    // Moves the height field alone; tree capsules keep the pose they were created with until the
    // next Create.
    if (m_Shape != nullptr && transform != nullptr)
        m_Shape->setGlobalPose(KitPose(transform->GetPosition(), Quaternionf::identity()));
}

void TerrainCollider::TransformChanged(int mask)
{
    Collider::TransformChanged(mask);
    if (m_Shape != nullptr)
        SyncStaticShapePose();
}

Vector2f TerrainCollider::GetHitTextureCoord(const Vector2f&, const Vector3f& point, uint32_t, int)
{
    Transform* transform = GetTransformPtr();
    const Vector3f origin = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    // Maps the terrain's extent to 0..1 from its corner at the origin. With the object at x = 10
    // and a width of 64, a hit at x = 26 gives 16 / 64 = 0.25. Rotation is ignored, as it is for
    // the shape.
    return Vector2f((point.x - origin.x) * m_CachedInvSize.x, (point.z - origin.z) * m_CachedInvSize.z);
}

void TerrainCollider::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnTerrainChanged, &OnTerrainChanged, MessageIdentifier::kIntParameter);
}

KESTO_IMPLEMENT_OBJECT_CLASS(TerrainCollider)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TerrainCollider, &TerrainCollider::InitializeClass, nullptr, &TerrainCollider::CleanupClass)
