#pragma once

// The three procedural classes replace the registry's empty entries (before the classes register).
void InstallSubstanceClassImplementations();
// The material cloner (the classes installed apart), the texture reload and the player's and the level loader's
// calls into the procedural system.
void InstallProceduralMaterialServices();
