#pragma once

// The weight distribution of the layered blend.
#include <cstddef>
#include <cstdint>

class AnimationState;

// Weights for the states whose bit is set in mask: the highest layer takes what its weights add
// up to, lower layers share the rest, and the results add up to 1 (all 0 at a total of 0.0001 or
// less). Layers group where the layer changes between neighbouring states.
void CalculateBlendWeights(AnimationState* const* states, size_t count, uint32_t mask, float* outWeights);
// The same over every state for one binding: a state counts when it is active, blends normally
// and has a curve for the binding.
void CalculateBlendWeightsAllStates(AnimationState* const* states, size_t count, size_t binding, float* outWeights);
