#pragma once

// The internal calls of the managed TerrainRenderer, DetailRenderer and TreeRenderer, and of the
// WindZone, Tree and TerrainCollider components. Added to the start-up's registrations once.
void AddTerrainRendererBindingsRegistration();
