#pragma once

// What changed in a terrain data, sent to its users with "OnTerrainChanged".
enum TerrainChangedFlags
{
    kHeightsChanged = 1,
    kTreeInstancesChanged = 2,
    kHeightsChangedLodDelayed = 4,
    kReloadEverything = 8,
    kDetailsChanged = 16,
    kWillBeDestroyed = 256,
};
