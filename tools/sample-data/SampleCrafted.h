#pragma once

#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// The crafted data folder (SampleDataCrafted): data no writer of the engine makes, each shape
// of which the player must survive with one clear error. Beside the managers already in
// mainData, its one scene holds "Crafted Loop A" and "Crafted Loop B", whose transforms name
// each other as father and child; "Crafted Dangling", a mesh renderer whose game object's
// transform is not in the file; "Crafted Listener", an audio listener whose game object's entry
// of its low-pass filter names, with one bit of its path ID flipped, no object; "Crafted
// Particles", playing at a speed of 1e30; the mesh
// "Crafted Signs", whose compressed normal signs claim 2^31 zero-bit values; the scene's
// visibility data, 250 gates naming the same 200,000 hidden entries; and a navigation mesh
// whose 40-byte blob claims a tile and a capacity of 2^20 tiles. "Crafted Loads" runs the
// SampleCraftedLoads script, which loads the resource "crafted/loop" on demand: in
// resources.assets, "Crafted Resource A" and "B", whose transforms name each other as
// father and child. Writes mainData, the shared assets and the built-in resources.
bool WriteSampleCraftedScene(const std::string& folder, std::vector<ObjectToWrite>& mainData,
    int32_t nextLocalID);
