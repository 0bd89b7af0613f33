/*
 * Ties a group's renderers to its detail levels and keeps the group's entry in the LOD manager
 * current. The manager index carries the state: -1 is unregistered, 0 is registered but disabled,
 * and a positive value is the group's entry in the manager. Registering settles the index first,
 * then links each listed renderer to the group and writes index and level mask into its scene
 * node; unregistering undoes this from the list of renderers actually claimed. Setters go through
 * Refresh, while movement takes a cheaper path that only updates the manager.
 */
#include "Runtime/Camera/LODGroup.h"

#include <cmath>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
SceneNode* FindSceneNode(Renderer& renderer)
{
    CullingScene* scene = GetScenePtr();
    if (scene == nullptr || !renderer.IsInScene() || !scene->IsValidHandle(renderer.GetSceneHandle()))
        return nullptr;
    SceneNode& node = scene->GetNode(renderer.GetSceneHandle());
    // A valid handle isn't enough: the node must also point back at this renderer, or another
    // renderer's node would be changed.
    return node.renderer == &renderer ? &node : nullptr;
}

// Looks the entry up by instance ID and checks its class before the cast, so an entry whose object
// is gone or isn't a renderer yields null.
Renderer* ResolveRenderer(const LODRenderer& entry)
{
    Object* object = Object::FindByInstanceID(entry.renderer.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(Renderer::GetClassIDStatic()) ? static_cast<Renderer*>(object) : nullptr;
}
}

LODGroup::LODGroup(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_LocalReferencePoint(0, 0, 0), m_Size(1.0f), m_ScreenRelativeTransitionHeight(0.0f),
      m_LODs(kMemRenderer), m_Enabled(true), m_LODGroupManagerIndex(-1), m_RegisteredRenderers(kMemDynamicArray)
{
}

LODGroup::~LODGroup()
{
    // Renderers must not keep a link to a destroyed group.
    ClearRenderers();
    // Only a positive index stands for an entry in the manager; -1 and 0 have nothing to remove.
    if (m_LODGroupManagerIndex > 0)
        if (LODGroupManager* manager = GetLODGroupManagerPtr())
            manager->RemoveLODGroup(*this);
}

void LODGroup::Reset()
{
    Super::Reset();
    m_LocalReferencePoint = Vector3f(0, 0, 0);
    m_Size = 1.0f;
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LODs.clear();
}

// Appends three default levels to whatever is there, so the result is exactly three only when the
// list was empty, as after Reset.
void LODGroup::ResetFromContext()
{
    const float heights[3] = { 0.6f, 0.3f, 0.1f };
    for (float height : heights)
    {
        LOD lod;
        lod.screenRelativeHeight = height;
        m_LODs.push_back(lod);
    }
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_LODs.size() > size_t(kMaximumLODLevels))
        m_LODs.resize(kMaximumLODLevels);
}

void LODGroup::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (IsActive())
    {
        // An object can awake again while registered; it then re-registers to take up the loaded
        // values.
        if (m_LODGroupManagerIndex == -1)
            RegisterWithManager();
        else
            Refresh();
    }
    else
        UnregisterFromManager();
}

void LODGroup::Deactivate(int mode)
{
    Super::Deactivate(mode);
    UnregisterFromManager();
}

void LODGroup::SetLocalReferencePoint(const Vector3f& point)
{
    m_LocalReferencePoint = point;
    Refresh();
}

void LODGroup::SetSize(float size)
{
    m_Size = size;
    Refresh();
}

void LODGroup::SetScreenRelativeTransitionHeight(float height)
{
    m_ScreenRelativeTransitionHeight = height;
    Refresh();
}

void LODGroup::SetLODs(const LODArray& lods)
{
    m_LODs = lods;
    Refresh();
}

void LODGroup::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    // The index depends on m_Enabled, so the group leaves its old state and registers anew. An
    // inactive group only stores the flag and uses it when it registers later.
    UnregisterFromManager();
    if (IsActive())
        RegisterWithManager();
}

float LODGroup::GetWorldSpaceScale()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    if (transform == nullptr)
        return 1.0f;
    const Vector3f scale = transform->GetWorldScaleLossy();
    // The largest absolute axis counts, so mirroring doesn't matter: a scale of (-3, 1, 2) gives
    // 3.
    return std::fmax(std::fabs(scale.x), std::fmax(std::fabs(scale.y), std::fabs(scale.z)));
}

Vector3f LODGroup::GetWorldReferencePoint()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

void LODGroup::SetLODGroupIndex(int index)
{
    m_LODGroupManagerIndex = index;
    // Nodes that are already claimed hold a copy of the index and must follow it. They use 0 for
    // no group, so -1 is written as 0.
    for (Renderer* renderer : m_RegisteredRenderers)
        if (SceneNode* node = FindSceneNode(*renderer))
            node->lodGroup = index < 0 ? 0 : index;
}

// Works from the level lists, not from the registered renderers, and sets one bit per level: a
// renderer listed in levels 0 and 2 gets mask 1 + 4 = 5. Levels from 32 on have no bit.
void LODGroup::GetLODGroupIndexAndMask(Renderer* renderer, int& index, uint32_t& mask) const
{
    index = m_LODGroupManagerIndex < 0 ? 0 : m_LODGroupManagerIndex;
    mask = 0;
    const int32_t id = renderer != nullptr ? renderer->GetInstanceID() : 0;
    for (size_t level = 0; level < m_LODs.size() && level < 32; ++level)
        for (const LODRenderer& entry : m_LODs[level].renderers)
            if (entry.renderer.GetInstanceID() == id)
                mask |= 1u << level;
}

// Only drops the pointer from the list; the renderer's link to the group and its scene node are
// left as they are. The last entry fills the gap, so the order isn't kept.
void LODGroup::RemoveRenderer(Renderer* renderer)
{
    for (size_t i = 0; i < m_RegisteredRenderers.size(); ++i)
        if (m_RegisteredRenderers[i] == renderer)
        {
            m_RegisteredRenderers[i] = m_RegisteredRenderers.back();
            m_RegisteredRenderers.pop_back();
            return;
        }
}

void LODGroup::RegisterWithManager()
{
    // A disabled group takes index 0: it has no entry in the manager, but it still claims its
    // renderers, whose nodes then carry group 0.
    if (m_Enabled)
        GetLODGroupManager().AddLODGroup(*this, GetWorldReferencePoint(), m_Size * GetWorldSpaceScale());
    else
        m_LODGroupManagerIndex = 0;
    // Comes last because it copies the index into the scene nodes.
    RegisterRenderers();
}

void LODGroup::RegisterRenderers()
{
    for (size_t level = 0; level < m_LODs.size(); ++level)
    {
        // Shifting a 32-bit value by 32 or more is undefined, so such levels get an empty mask.
        const uint32_t bit = level < 32 ? 1u << level : 0u;
        for (const LODRenderer& entry : m_LODs[level].renderers)
        {
            Renderer* renderer = ResolveRenderer(entry);
            if (renderer == nullptr)
                continue;
            // The owner decides. An unowned renderer is claimed, one of this group is listed in a
            // further level, and one of another group stays there with a warning.
            LODGroup* owner = renderer->GetLODGroup();
            if (owner == nullptr)
            {
                renderer->SetLODGroup(this);
                m_RegisteredRenderers.push_back(renderer);
                if (SceneNode* node = FindSceneNode(*renderer))
                {
                    node->lodGroup = m_LODGroupManagerIndex;
                    // Assigned, not combined, so nothing of an earlier mask survives. A renderer
                    // in levels 0 and 1 gets 1 here and 3 when its second entry is reached.
                    node->lodIndexMask = bit;
                }
            }
            else if (owner == this)
            {
                if (SceneNode* node = FindSceneNode(*renderer))
                    node->lodIndexMask |= bit;
            }
            else
                WarningStringWithInstanceID(FormatString("Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                    renderer->GetName(), GetName(), owner->GetName()).c_str(), renderer->GetInstanceID());
        }
    }
}

void LODGroup::ClearRenderers()
{
    // A renderer without a scene node still loses its link to the group; only the node part is
    // skipped.
    for (Renderer* renderer : m_RegisteredRenderers)
    {
        renderer->SetLODGroup(nullptr);
        if (SceneNode* node = FindSceneNode(*renderer))
        {
            node->lodGroup = 0;
            node->lodIndexMask = 0;
        }
    }
    m_RegisteredRenderers.clear();
}

void LODGroup::UnregisterFromManager()
{
    if (m_LODGroupManagerIndex == -1)
        return;
    // Must run before the index is reset, and for index 0 too, since a disabled group has claimed
    // renderers as well.
    ClearRenderers();
    if (m_LODGroupManagerIndex != 0)
        if (LODGroupManager* manager = GetLODGroupManagerPtr())
            manager->RemoveLODGroup(*this);
    m_LODGroupManagerIndex = -1;
}

// Does nothing while unregistered, so setters can be called at any time. Otherwise it rebuilds
// everything: claims are released through m_RegisteredRenderers, not m_LODs, so renderers that a
// new level list no longer names are freed too.
void LODGroup::Refresh()
{
    if (m_LODGroupManagerIndex == -1)
        return;
    UnregisterFromManager();
    RegisterWithManager();
}

void LODGroup::TransformChanged(MessageData& data)
{
    // Neither an unregistered nor a disabled group has an entry to update.
    if (m_LODGroupManagerIndex <= 0)
        return;
    LODGroupManager& manager = GetLODGroupManager();
    // The world size depends on scale alone, so a pure move or rotation sends just the new
    // reference point.
    if ((data.GetInt() & kScaleChanged) != 0)
        manager.UpdateLODGroup(m_LODGroupManagerIndex, *this, GetWorldReferencePoint(), m_Size * GetWorldSpaceScale());
    else
        manager.UpdateLODGroupPosition(m_LODGroupManagerIndex, GetWorldReferencePoint());
}

void LODGroup::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnTransformChanged, &MemberMessageCallback<LODGroup, &LODGroup::TransformChanged>,
        MessageIdentifier::kIntParameter);
    // The manager lives as long as the class registration; CleanupClass destroys it.
    CreateLODGroupManager();
}

void LODGroup::CleanupClass()
{
    DestroyLODGroupManager();
}

KESTO_IMPLEMENT_OBJECT_CLASS(LODGroup)
KESTO_IMPLEMENT_CLASS_REGISTRATION(LODGroup, &LODGroup::InitializeClass, nullptr, &LODGroup::CleanupClass)
