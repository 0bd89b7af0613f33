#pragma once

#include <string>

// Rewrites a program's vertex and fragment texts so the output is fogged in the mode (1 linear,
// 2 exponential, 3 exponential squared); varyingsFit tells whether two more varying vectors fit.
// The fog factor is computed after the statement that writes gl_Position; the fragment output
// goes through a temporary mixed with the fog colour before main ends. False when the texts
// cannot be patched (no gl_Position statement, no fragment output): the draw then uses the
// unfogged program.
bool InsertFogIntoGLSL(std::string& vertex, std::string& fragment, int fogMode, bool varyingsFit);
