#pragma once

// Textures in the player: the loading step's upload queue, device resource reloads and the
// reload of non-readable textures from their files, and the video textures' frame, scene-load
// and quit steps.
void InstallTextureServices();
