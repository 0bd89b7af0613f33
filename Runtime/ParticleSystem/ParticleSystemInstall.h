#pragma once

// The particle systems' part of the player (their classes installed apart): the frame calls on the player loop (begin after the network
// update, end after the legacy particles, the job sync before rendering and the level-load
// update), and the batched drawing of their renderers.
void InstallParticleSystems();

// The classes only (tools that write data).
void InstallParticleSystemClassImplementations();
