/*
 * Keeps three parallel arrays with one slot per group and turns camera parameters into a level
 * mask and a fade for each slot. AddLODGroup and UpdateLODGroup convert screen heights into
 * distance thresholds ahead of time, so CalculateLODMasks just compares them with a scaled
 * distance, or with the view scale of an orthographic camera. GetLODFade reads the results of the
 * latest such pass, so it must follow it. A group stores its own slot number, which is why adding,
 * removing and moving slots write it back through SetLODGroupIndex.
 */
#include "Runtime/Camera/LODGroupManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
LODGroupManager* s_Manager = nullptr;

// With fade band f and r = threshold - distance below f the next level fades in.
void SelectLevel(const LODGroupEntry& entry, int first, float distance, bool squared, uint8_t& mask, float& fade)
{
    // These values stand when no level from first on has a threshold above the distance: the group
    // is culled.
    mask = 0;
    fade = 0.0f;
    for (int i = std::max(first, 0); i < entry.lodCount; ++i)
    {
        const float threshold = entry.distances[i];
        // Comparing squares leaves the square root to the one level that is chosen.
        const bool below = squared ? distance < threshold * threshold : distance < threshold;
        if (!below)
            continue;
        const float d = squared ? std::sqrt(distance) : distance;
        const float r = threshold - d;
        if (entry.fadeDistance > 0.0f && r < entry.fadeDistance)
        {
            // With threshold 20, f = 4 and distance 19, r is 1 and the fade 0.25. At the last
            // level the second bit has no level behind it, so that level fades against nothing.
            mask = uint8_t((1u << i) | (1u << (i + 1)));
            fade = r / entry.fadeDistance;
        }
        else
        {
            mask = uint8_t(1u << i);
            fade = 1.0f;
        }
        return;
    }
}
}

LODGroupManager::LODGroupManager()
    : m_LODMasks(kMemRenderer), m_LODFades(kMemRenderer), m_Entries(kMemRenderer), m_LODBias(1.0f), m_MaximumLOD(0)
{
    // Fills slot 0 of all three arrays, so the first group gets index 1 and the index <= 0 checks
    // reject both this slot and unregistered groups.
    m_LODMasks.push_back(0);
    m_LODFades.push_back(0.0f);
    m_Entries.push_back(LODGroupEntry());
}

void LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& worldPoint, float worldSize)
{
    const int index = int(m_Entries.size());
    m_LODMasks.push_back(0);
    m_LODFades.push_back(0.0f);
    m_Entries.push_back(LODGroupEntry());
    group.SetLODGroupIndex(index);
    UpdateLODGroup(index, group, worldPoint, worldSize);
    // UpdateLODGroup leaves the forced mask alone, so a refresh keeps a forced level while a newly
    // added group starts without one.
    m_Entries[index].forceLODMask = 0;
}

void LODGroupManager::UpdateLODGroup(int index, LODGroup& group, const Vector3f& worldPoint, float worldSize)
{
    if (index <= 0 || index >= int(m_Entries.size()))
        return;
    LODGroupEntry& entry = m_Entries[index];
    entry.worldReferencePoint = worldPoint;
    entry.group = &group;
    entry.lodCount = std::min(group.GetLODCount(), int(kMaximumLODLevels));
    float largest = 0.0f;
    for (int i = 0; i < entry.lodCount; ++i)
    {
        const float height = group.GetLOD(i).screenRelativeHeight;
        // World size 2 and height 0.1 give 20. A height of zero or less gives an infinite
        // threshold, so the level has no far limit.
        entry.distances[i] = height > 0.0f ? worldSize / height : std::numeric_limits<float>::infinity();
        largest = std::max(largest, entry.distances[i]);
    }
    // Taken from the largest threshold, not the last, so heights out of order don't cull a group
    // too early.
    entry.squaredCullDistance = largest * largest;
    // A band reaching level 0's height would divide by zero or less: no cross-fade then.
    entry.fadeDistance = 0.0f;
    const float band = group.GetScreenRelativeTransitionHeight();
    if (band > 0.00001f && entry.lodCount > 0)
    {
        const float h0 = group.GetLOD(0).screenRelativeHeight;
        // The width is measured at level 0 and used for all levels: size 2, height 0.6 and band
        // 0.1 give 2 / 0.5 - 2 / 0.6 = 0.67.
        if (h0 - band > 0.00001f)
            entry.fadeDistance = worldSize / (h0 - band) - worldSize / h0;
    }
}

void LODGroupManager::UpdateLODGroupPosition(int index, const Vector3f& worldPoint)
{
    if (index > 0 && index < int(m_Entries.size()))
        m_Entries[index].worldReferencePoint = worldPoint;
}

void LODGroupManager::RemoveLODGroup(LODGroup& group)
{
    const int index = group.GetLODGroupManagerIndex();
    if (index <= 0 || index >= int(m_Entries.size()))
        return;
    const int last = int(m_Entries.size()) - 1;
    // The moved group must learn its new index, or its later updates would go to the old slot.
    // When the removed group is last there is nothing to move.
    if (index != last)
    {
        m_LODMasks[index] = m_LODMasks[last];
        m_LODFades[index] = m_LODFades[last];
        m_Entries[index] = m_Entries[last];
        if (m_Entries[index].group != nullptr)
            m_Entries[index].group->SetLODGroupIndex(index);
    }
    m_LODMasks.pop_back();
    m_LODFades.pop_back();
    m_Entries.pop_back();
    group.SetLODGroupIndex(-1);
}

float CalculateLODViewScale(const SceneCullingParameters& params, float lodBias)
{
    float scale = params.isOrthographic ? 2.0f * params.orthoSize
                                        : 2.0f * std::tan(params.fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    // A bias of zero or less is ignored, which also avoids dividing by zero. 60 degrees with a
    // bias of 2 gives 1.1547 / 2 = 0.577.
    if (lodBias > 0.0f)
        scale /= lodBias;
    return scale;
}

void SelectLODPerspective(const LODGroupEntry& entry, float squaredViewDistance, int maximumLOD, uint8_t& mask, float& fade)
{
    if (squaredViewDistance > entry.squaredCullDistance)
    {
        mask = 0;
        fade = 0.0f;
        return;
    }
    SelectLevel(entry, maximumLOD, squaredViewDistance, true, mask, fade);
}

void SelectLODOrthographic(const LODGroupEntry& entry, float viewScale, int maximumLOD, uint8_t& mask, float& fade)
{
    // The distance to the camera plays no part: 2 x size below worldSize / height is the same test
    // as the object filling more than that height of the view.
    SelectLevel(entry, maximumLOD, viewScale, false, mask, fade);
}

const uint8_t* LODGroupManager::CalculateLODMasks(const SceneCullingParameters& params)
{
    const float viewScale = CalculateLODViewScale(params, m_LODBias);
    const float squaredScale = viewScale * viewScale;
    for (size_t i = 1; i < m_Entries.size(); ++i)
    {
        const LODGroupEntry& entry = m_Entries[i];
        // A forced mask wins over the distance, the cull limit and the maximum level.
        if (entry.forceLODMask != 0)
        {
            m_LODMasks[i] = uint8_t(entry.forceLODMask);
            m_LODFades[i] = 1.0f;
        }
        else if (params.isOrthographic)
            SelectLODOrthographic(entry, viewScale, m_MaximumLOD, m_LODMasks[i], m_LODFades[i]);
        else
            SelectLODPerspective(entry, squaredScale * SqrMagnitude(params.lodPosition - entry.worldReferencePoint),
                m_MaximumLOD, m_LODMasks[i], m_LODFades[i]);
    }
    // The array belongs to the manager: the next call overwrites it, and adding a group may
    // reallocate it.
    return m_LODMasks.data();
}

float LODGroupManager::GetLODFade(int index, uint32_t rendererMask) const
{
    if (index < 0 || index >= int(m_Entries.size()))
        return 0.999f;
    const uint32_t current = m_LODMasks[index];
    // No fade when the renderer is listed in all the levels now shown; a mask of 0, as in slot 0,
    // ends here too.
    if (rendererMask == 0 || (current & ~rendererMask) == 0)
        return 0.999f;
    // The lower of the two cross-fading levels.
    const uint32_t lower = current & (~current + 1);
    const float fade = m_LODFades[index];
    const float value = (rendererMask & lower) != 0 ? fade : 1.0f - fade;
    return std::min(std::max(value, 0.0f), 0.999f);
}

void CreateLODGroupManager()
{
    if (s_Manager == nullptr)
        s_Manager = KESTO_NEW(LODGroupManager, kMemRenderer)();
}

void DestroyLODGroupManager()
{
    if (s_Manager != nullptr)
        KESTO_DELETE(s_Manager, kMemRenderer);
    s_Manager = nullptr;
}

LODGroupManager& GetLODGroupManager()
{
    if (s_Manager == nullptr)
        CreateLODGroupManager();
    // Creates the manager on first use, unlike GetLODGroupManagerPtr, which can return null.
    return *s_Manager;
}

LODGroupManager* GetLODGroupManagerPtr()
{
    return s_Manager;
}
