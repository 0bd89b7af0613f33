#pragma once

// Lens flares, halos and the screen-space GUI elements: their classes, and the lights' halo and
// flare refreshes connected to their managers.
void InstallOverlayClassImplementations();
