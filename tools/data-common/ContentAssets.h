#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Utilities/dynamic_array.h"

class AudioClip;
class Font;
class Shader;
class Texture2D;

// Assets the data tool makes from the bytes of a content file, through the engine's own decoders.
// Each gives the new asset, or null with the reason in error (the file's bytes are not what the
// asset needs); nothing is made then.

// The import settings of a texture: format kTexFormatRGBA32, kTexFormatRGB24 or kTexFormatAlpha8,
// a mip map chain or not, wrap mode (0 repeat, 1 clamp), filter mode (0 point, 1 bilinear,
// 2 trilinear), and whether scripts may read its pixels.
struct ContentTextureImport
{
    int format;
    bool mipmaps;
    int wrapMode;
    int filterMode;
    bool readable;
};

// A texture of a PNG or JPEG image.
Texture2D* MakeContentTexture(const dynamic_array<uint8_t>& bytes, const std::string& name,
    const ContentTextureImport& import, std::string& error);

// A dynamic font of a TrueType or OpenType file at the pixel size, which the engine renders at any
// size; its glyph texture and material (with the shader given) are made with it.
Font* MakeContentFont(const dynamic_array<uint8_t>& bytes, const std::string& name, int size, Shader& shader,
    std::string& error);

// A bitmap font baked from a TrueType or OpenType file at a pixel size: the glyphs' places in the
// texture (x, y from its top left), their offsets from the pen at the line's top and advances, the
// kerning between pairs of the characters, the line's height and where its baseline lies below
// its top, all in pixels.
struct BakedGlyph
{
    int code, x, y, width, height, offsetX, offsetY, advance;
};
struct BakedKerning
{
    int first, second, amount;
};
struct BakedFont
{
    int lineHeight = 0;
    int baseline = 0;
    dynamic_array<BakedGlyph> glyphs = dynamic_array<BakedGlyph>(kMemTempAlloc);
    dynamic_array<BakedKerning> kerning = dynamic_array<BakedKerning>(kMemTempAlloc);
};

// The glyph texture (white, the glyphs' coverage in alpha) of the characters the font has among
// those given, packed in rows; null when the file is no font, when it has none of them or when
// they do not fit the largest texture (4096 x 4096).
Texture2D* BakeContentFont(const dynamic_array<uint8_t>& bytes, const std::string& name, int size,
    const dynamic_array<uint32_t>& characters, BakedFont& baked, std::string& error);
// The baked font's table as text, a line each: "font LINEHEIGHT BASELINE", then
// "glyph CODE X Y WIDTH HEIGHT OFFSETX OFFSETY ADVANCE" and "kerning FIRST SECOND AMOUNT" lines.
std::string BakedFontTableText(const BakedFont& baked);

// A sprite of a packed atlas: its name and its place in the atlas texture, in pixels from the
// texture's top left.
struct PackedSprite
{
    std::string name;
    int x, y, width, height;
};
struct AtlasImage
{
    std::string name;
    std::string file;
    dynamic_array<uint8_t> bytes = dynamic_array<uint8_t>(kMemTempAlloc);
};

// One RGBA32 texture of the PNG images packed with the engine's packer, a pixel apart, at most
// maxSize square; null, naming the file at fault, when an image is damaged, two have one name,
// or they do not all fit at their own size.
Texture2D* PackContentAtlas(const std::vector<AtlasImage>& images, const std::string& name, int maxSize,
    std::vector<PackedSprite>& sprites, std::string& error);

// An audio clip of a WAV, Ogg Vorbis or MP3 file, kept as the file's bytes (compressed ones stay
// compressed); loadType 0 decompresses on load, 1 keeps it compressed in memory, 2 streams it.
AudioClip* MakeContentAudioClip(const dynamic_array<uint8_t>& bytes, const std::string& name, int loadType, bool threeD,
    std::string& error);

// A mono 16-bit PCM WAV file of samples in -1..1 (clamped; NaN is silence) at the rate; false with
// the error for an empty list or a rate outside 1000..192000 Hz.
bool EncodeWav16(const float* samples, size_t count, int rate, dynamic_array<uint8_t>& wav, std::string& error);
