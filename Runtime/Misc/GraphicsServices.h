#pragma once

#include <cstdint>

// What the settings managers push into the LOD group manager. Screen pushes go to the screen
// manager and texture pushes to the textures themselves.

// The LOD group manager's two quality-driven fields.
struct LODGroupManager
{
    float m_LODBias = 1.0f;
    int m_MaximumLOD = 0;

    // The cross-fade of a LOD group's level; 0.999 while it is not fading (no fading yet).
    float GetLODFade(int lodGroupIndex, uint32_t lodMask) const { (void)lodGroupIndex; (void)lodMask; return 0.999f; }
};
// Null while no LOD group manager exists.
LODGroupManager* GetLODGroupManager();
void SetLODGroupManager(LODGroupManager* manager);

