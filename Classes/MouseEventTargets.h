#pragma once

#include <cstdint>

class Camera;
class Object;

// The targets of the scripts' mouse events under a screen point: cameras in the order the render
// manager lists them (to the screen by depth, then into textures), each hiding what those below
// found. Slot 0 (found[0], found[1]) is the GUI element hit through a camera's GUI layer, slot 1
// (found[2], found[3]) the collider hit by a ray through it; each is a game object and its camera.
void FindMouseTargets(float x, float y, bool skipRenderTextureCameras, Object* found[4]);

// The physics layer mask a camera's ray uses: its culling and event masks without "Ignore Raycast".
uint32_t MouseRaycastMask(const Camera& camera);

// Fills the mouse events' target finding on the start-up path.
void InstallMouseEventTargets();
