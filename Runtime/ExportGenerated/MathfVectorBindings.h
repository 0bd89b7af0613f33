#pragma once

// The internal calls of the scalar math functions and the vectors.
bool RegisterMathfVectorBindings();
