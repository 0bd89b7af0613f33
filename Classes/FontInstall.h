#pragma once

// Fonts and text meshes: their classes (the font class starts FreeType and the device's font
// map) and the text mesh cache's frame trim and flush.
void InstallFonts();
