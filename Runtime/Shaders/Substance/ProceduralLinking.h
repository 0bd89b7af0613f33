#pragma once

#include <vector>
#include "Platform/ProceduralKit/ProceduralKit.h"

class ProceduralMaterial;
class ProceduralTexture;
struct SubstanceInput;

// Links a batch of materials into one linked package with one kit handle; failures break the
// materials they concern.
void PackSubstances(const std::vector<ProceduralMaterial*>& materials);
// Gives every output texture an output of its own with the engine's channel layout.
bool ShuffleOutputs(SubstanceLinkerHandle* linker, const std::vector<ProceduralTexture*>& textures,
    std::vector<SubstanceInput>& inputs);
// The channel layout of one texture (entries in the order its device format stores them).
void BuildSubstanceChannelLayout(const ProceduralTexture& texture, const std::vector<ProceduralTexture*>& siblings,
    SubstanceChannelLayout& layout);
// Linker format code of a device format: 12 -> 17, 33 -> 7, 34 -> 11, else 0.
unsigned GetSubstanceShuffleFormat(int deviceFormat);
