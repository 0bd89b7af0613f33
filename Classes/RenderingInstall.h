#pragma once

// Renderers, mesh filters, the scene settings and the pipeline component; the render manager's
// frame steps, the culling scene's end of frame, the primitives' mesh and material slots and
// the shell's window rectangle kept by the render manager.
void InstallRenderers();
