#pragma once

// The cameras' part of the player (the camera and graphics settings classes installed apart):
// the loop's camera steps, the current camera's pixel size for temporary render textures and the grab passes.
void InstallCameraServices();
// The render manager's current camera's pixel rectangle (x, y, width, height); false without one.
bool GetCurrentCameraPixelRect(float rect[4]);
