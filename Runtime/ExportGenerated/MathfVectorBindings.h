#pragma once

// The internal calls of the scalar math functions and the vectors, with the frame time step
// that their smoothing reads.
bool RegisterMathfVectorBindings();
