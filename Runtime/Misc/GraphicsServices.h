#pragma once

// What the settings managers push into the LOD group manager. Screen pushes go to the screen
// manager and texture pushes to the textures themselves.

// The LOD group manager's two quality-driven fields.
struct LODGroupManager
{
    float m_LODBias = 1.0f;
    int m_MaximumLOD = 0;
};
// Null while no LOD group manager exists.
LODGroupManager* GetLODGroupManager();
void SetLODGroupManager(LODGroupManager* manager);

