#pragma once

// Seeds of the cooked cloth meshes (the cooked stream target) and of the cloth transfer target.
void ClothSeeds();
