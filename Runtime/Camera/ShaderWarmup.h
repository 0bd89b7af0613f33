#pragma once

// Draws one degenerate triangle with every pass and keyword variant of every loaded shader, so
// that each program variant has been set up once before the game needs it; prints one console
// line when done.
void WarmupAllShaders();
