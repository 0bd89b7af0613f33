#pragma once

#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class LODGroup;
struct SceneCullingParameters;

enum { kMaximumLODLevels = 8 };

// A registered, enabled group as the per-camera selection reads it.
struct LODGroupEntry
{
    Vector3f worldReferencePoint = Vector3f(0, 0, 0);
    float squaredCullDistance = 0.0f;
    float distances[kMaximumLODLevels] = {};
    int lodCount = 0;
    float fadeDistance = 0.0f;
    LODGroup* group = nullptr;
    uint32_t forceLODMask = 0; // bit i forces level i; 0 = none
};

// One entry per enabled LOD group, kept dense; entry 0 is reserved and its mask is always 0,
// so renderers of a disabled group (index 0) are culled. Each cull asks for the current masks.
class LODGroupManager
{
public:
    LODGroupManager();

    void AddLODGroup(LODGroup& group, const Vector3f& worldPoint, float worldSize);
    void UpdateLODGroup(int index, LODGroup& group, const Vector3f& worldPoint, float worldSize);
    // Only the reference point moves; the thresholds stay.
    void UpdateLODGroupPosition(int index, const Vector3f& worldPoint);
    // The last entry moves into the removed one's place.
    void RemoveLODGroup(LODGroup& group);

    // The current mask of every entry for the camera of the parameters (its position, field of
    // view or orthographic size); GetLODGroupCount entries.
    const uint8_t* CalculateLODMasks(const SceneCullingParameters& params);
    // The fade value of a visible renderer of the group (0.999 when it is not cross-fading).
    float GetLODFade(int index, uint32_t rendererMask) const;
    // Entries, the reserved one included.
    int GetLODGroupCount() const { return int(m_Entries.size()); }
    LODGroupEntry& GetEntry(int index) { return m_Entries[index]; }
    uint8_t GetLODMask(int index) const { return m_LODMasks[index]; }
    float GetFade(int index) const { return m_LODFades[index]; }

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int GetMaximumLOD() const { return m_MaximumLOD; }
    void SetMaximumLOD(int level) { m_MaximumLOD = level; }

private:
    dynamic_array<uint8_t> m_LODMasks;
    dynamic_array<float> m_LODFades;
    dynamic_array<LODGroupEntry> m_Entries;
    float m_LODBias;
    int m_MaximumLOD;
};

// 2 tan(fov / 2) for a perspective camera, 2 x orthographic size otherwise, over the bias.
float CalculateLODViewScale(const SceneCullingParameters& params, float lodBias);
// The mask and fade of one entry; squaredViewDistance is (view scale x distance) squared.
void SelectLODPerspective(const LODGroupEntry& entry, float squaredViewDistance, int maximumLOD, uint8_t& mask, float& fade);
void SelectLODOrthographic(const LODGroupEntry& entry, float viewScale, int maximumLOD, uint8_t& mask, float& fade);

// Made and deleted by the LOD group class callbacks.
void CreateLODGroupManager();
void DestroyLODGroupManager();
LODGroupManager& GetLODGroupManager();
LODGroupManager* GetLODGroupManagerPtr();
