#pragma once

#include <cstdint>

class Camera;

// Draws the scene's terrains for a camera until the managed terrain component, which owns that
// drive, is built: one terrain renderer per camera for each enabled terrain collider (its
// terrain data at its game object's position), run through the three steps with the
// component's defaults (pixel error 5, base-map distance 1000, maximum level 0, shadows cast).
// Reached from the camera's culling when the component's culling method is absent.
void CullAllTerrainsWithoutComponent(Camera& camera, uint32_t cullingMask);

// Deletes every renderer the drive keeps (at the terrain classes' clean-up, and in tests).
void CleanupTerrainCameraDrive();
int GetTerrainCameraDriveRendererCount();
