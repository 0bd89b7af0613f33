#pragma once

struct PrimitiveHooks;

// Fills the primitive's mesh and material steps: the mesh goes to its mesh filter, the material
// into its renderer's slot (the renderer grows to hold it).
void SetPrimitiveRendererHooks(PrimitiveHooks& hooks);
