#pragma once

// The reference permutation of 0..255 that both gradient noises hash their lattice cells with,
// indexed modulo 256.
extern const unsigned char kPerlinPermutation[256];
