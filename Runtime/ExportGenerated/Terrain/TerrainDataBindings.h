#pragma once

// The internal calls of the managed TerrainData. Added to the start-up's registrations once.
void AddTerrainDataBindingsRegistration();
