#pragma once

// Renderer, MeshRenderer, MeshFilter, Pipeline and SceneSettings replace the registry's entries
// (before the classes register).
void InstallRendererClassImplementations();
