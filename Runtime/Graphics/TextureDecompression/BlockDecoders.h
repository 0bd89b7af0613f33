#pragma once

#include <cstdint>

// Decoders of one 4 x 4 block into sixteen RGBA32 pixels (r, g, b, a bytes), row-major.
typedef uint8_t DecodedBlock[16][4];

// S3TC: DXT1 as an opaque format (its transparent index gives opaque black), DXT3 and DXT5 with
// their alpha blocks first. Blocks are little-endian.
void DecodeDXT1Block(const uint8_t* block, DecodedBlock& out);
void DecodeDXT3Block(const uint8_t* block, DecodedBlock& out);
void DecodeDXT5Block(const uint8_t* block, DecodedBlock& out);

// ETC2 colour blocks (individual, differential, T, H and planar modes; ETC1 blocks are the first
// two). With punchThrough the differential bit is the opaque bit. Alpha is 255 or, for
// punch-through texels, 0 with black colour.
void DecodeETC2ColorBlock(const uint8_t* block, bool punchThrough, DecodedBlock& out);
// The EAC alpha block of ETC2_RGBA8: writes only the alpha bytes.
void DecodeEACAlphaBlock(const uint8_t* block, DecodedBlock& out);
// One EAC 11-bit channel into byte `channel` of each pixel (0 red, 1 green). Signed values below
// zero give 0, as an 8-bit target shows them.
void DecodeEACChannelBlock(const uint8_t* block, bool isSigned, int channel, DecodedBlock& out);
