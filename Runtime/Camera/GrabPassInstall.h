#pragma once

// Fills the grab passes' services from the render manager's current camera and the
// render-buffer pool, and has the pool forget the grab textures when it clears itself.
void InstallGrabPassServices();
