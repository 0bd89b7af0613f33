#pragma once

// Fonts and text meshes (their classes: InstallEngineClasses): the fonts' textures made again
// after a lost context and the text mesh cache's frame trim and flush.
void InstallFonts();
