/*
 * Turns the bytes of an image, font or sound file into an engine object. Each function checks its
 * arguments and the file's content first and makes the final object only when those pass; a
 * failure gives null and a reason. The reasons begin with a verb, so that a caller can put the
 * file name in front, as in "a.txt is not a PNG or JPEG image". Images are decoded and stored
 * again in the wanted format, while fonts and sounds keep the file's own bytes.
 */
#include "tools/data-builder/ContentAssets.h"

#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include "Platform/AudioKit/ByteSource.h"
#include "Platform/AudioKit/Decoders.h"
#include "Platform/AudioKit/WavReader.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/ImageCoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    // Makes the object by class ID and resets it before a caller sets any field; null when it
    // cannot be created, which the callers test before use.
    template<class T>
    T* Create(MemoryLabel label)
    {
        T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, label, kRegisterNow));
        if (object != nullptr)
            object->Reset();
        return object;
    }

    bool StartsWith(const dynamic_array<uint8_t>& bytes, const char* head, size_t size)
    {
        // The size is tested first, so memcmp never reads past a file shorter than the signature.
        return bytes.size() >= size && memcmp(bytes.data(), head, size) == 0;
    }

    // The dynamic font's glyph texture: alpha only, filled as text is drawn.
    const int kFontTextureSize = 256;
}

Texture2D* MakeContentTexture(const dynamic_array<uint8_t>& bytes, const std::string& name,
    const ContentTextureImport& import, std::string& error)
{
    // The kind is told by the first bytes, 8 for PNG and 3 for JPEG, not by the file's extension.
    const bool png = StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8);
    const bool jpeg = StartsWith(bytes, "\xff\xd8\xff", 3);
    if (!png && !jpeg)
    {
        error = "is not a PNG or JPEG image";
        return nullptr;
    }
    if (import.format != kTexFormatRGBA32 && import.format != kTexFormatRGB24 && import.format != kTexFormatAlpha8)
    {
        error = "needs the format RGBA32, RGB24 or Alpha8";
        return nullptr;
    }
    if (import.wrapMode < 0 || import.wrapMode > 1 || import.filterMode < 0 || import.filterMode > 2)
    {
        error = "has an unknown wrap or filter mode";
        return nullptr;
    }
    // The decoders are given the size as an int; a larger one would not survive the casts below.
    if (bytes.size() > size_t(INT32_MAX))
    {
        error = "is too large";
        return nullptr;
    }
    // Decoded first into a texture of the decoder's own format, then converted.
    Texture2D* decoded = Create<Texture2D>(kMemTexture);
    if (decoded == nullptr)
    {
        error = "cannot be decoded: no texture class";
        return nullptr;
    }
    const bool ok = png ? LoadPNGIntoTexture(*decoded, bytes.data(), int(bytes.size())) : LoadJPEGIntoTexture(*decoded, bytes.data(), int(bytes.size()));
    const int width = decoded->GetDataWidth(), height = decoded->GetDataHeight();
    // The pixels are copied out as 32-bit colours so that the decoder's texture can be destroyed
    // before the final one is made. An empty array stands for every failure: a failed decode, a
    // zero width or height, or pixels that cannot be read.
    dynamic_array<ColorRGBA32> pixels(kMemTempAlloc);
    if (ok && width > 0 && height > 0)
    {
        pixels.resize_uninitialized(size_t(width) * size_t(height));
        if (!decoded->GetPixels32(0, pixels.data()))
            pixels.clear();
    }
    DestroySingleObject(decoded);
    if (pixels.empty())
    {
        error = png ? "is a damaged PNG image" : "is a damaged JPEG image";
        return nullptr;
    }
    Texture2D* texture = Create<Texture2D>(kMemTexture);
    if (texture == nullptr || !texture->InitTexture(width, height, import.format, import.mipmaps ? Texture2D::kMipmapMask : 0, 1, 0))
    {
        if (texture != nullptr)
            DestroySingleObject(texture);
        error = "cannot be made a texture of " + std::to_string(width) + " x " + std::to_string(height);
        return nullptr;
    }
    texture->SetName(name.c_str());
    texture->SetPixels32(0, pixels.data(), int(pixels.size()));
    texture->UpdateImageData();
    texture->SetWrapMode(import.wrapMode);
    texture->SetFilterMode(import.filterMode);
    texture->SetIsReadable(import.readable);
    return texture;
}

Font* MakeContentFont(const dynamic_array<uint8_t>& bytes, const std::string& name, int size, Shader& shader,
    std::string& error)
{
    if (size < 1 || size > 500)
    {
        error = "needs a font size from 1 to 500";
        return nullptr;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "cannot be read: the font library did not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    float ascent = 0.0f, lineHeight = 0.0f;
    // Each test runs only if the ones before it passed, so face is not read unless the file
    // opened. FreeType takes the size in 64ths of a point, and at 72 dots per inch a point is a
    // pixel: size 16 is passed as 1024. Glyph index 0 means the font lacks the character, so a
    // font without an A is refused.
    const bool ok = FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &face) == 0 &&
        (face->face_flags & FT_FACE_FLAG_SCALABLE) != 0 && FT_Set_Char_Size(face, 0, FT_F26Dot6(size) * 64, 72, 72) == 0 &&
        FT_Get_Char_Index(face, 'A') != 0;
    if (ok)
    {
        // The metrics are in 64ths of a pixel: an ascender of 960 becomes 15.
        ascent = float(face->size->metrics.ascender) / 64.0f;
        lineHeight = float(face->size->metrics.height) / 64.0f;
    }
    // Copied now, because the name belongs to the face and goes with it in FT_Done_Face.
    const std::string family = ok && face->family_name != nullptr ? face->family_name : "";
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok)
    {
        error = "is not a TrueType or OpenType font with Latin letters";
        return nullptr;
    }
    Font* font = Create<Font>(kMemFont);
    Texture2D* texture = Create<Texture2D>(kMemTexture);
    Kesto::Material* material = Create<Kesto::Material>(kMemBaseObject);
    if (font == nullptr || texture == nullptr || material == nullptr)
    {
        error = "cannot be made a font: no font class";
        return nullptr;
    }
    texture->SetName(name.c_str());
    texture->InitTexture(kFontTextureSize, kFontTextureSize, kTexFormatAlpha8, 0, 1, 0);
    material->SetName(name.c_str());
    material->SetShader(&shader);
    material->GetSavedProperties().m_TexEnvs[ShaderPropertyID("_MainTex")].m_Texture = PPtr<Texture>(texture);
    font->SetName(name.c_str());
    // The whole font file goes into the font, as the glyphs are still to be drawn from it; the
    // texture made above gets no pixels here.
    font->m_FontData.assign(bytes.begin(), bytes.end());
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = size;
    font->m_Ascent = ascent;
    font->m_LineSpacing = lineHeight;
    if (!family.empty())
        font->m_FontNames.push_back(EngineString(family.c_str()));
    font->m_DefaultMaterial = PPtr<Kesto::Material>(material);
    // Font and material refer to one texture, so a glyph drawn into it reaches both.
    font->m_Texture = PPtr<Texture>(texture);
    return font;
}

AudioClip* MakeContentAudioClip(const dynamic_array<uint8_t>& bytes, const std::string& name, int loadType, bool threeD,
    std::string& error)
{
    if (loadType < 0 || loadType > 2)
    {
        error = "needs the load type 0 (decompress on load), 1 (compressed in memory) or 2 (streamed)";
        return nullptr;
    }
    int type = AudioKit::kSoundTypeUnknown, format = AudioKit::kFormatNone;
    AudioKit::Result result = AudioKit::kOK;
    if (StartsWith(bytes, "RIFF", 4))
    {
        AudioKit::MemorySource source(bytes.data(), bytes.size());
        AudioKit::PcmLayout layout;
        // A WAV with no channels, no rate or no sample data counts as damaged, even if its header
        // can be read.
        if (AudioKit::ReadWavLayout(source, &layout) == AudioKit::kOK && layout.channels > 0 && layout.rate > 0 && layout.dataBytes > 0)
        {
            type = AudioKit::kSoundTypeWAV;
            format = layout.format;
        }
        else
        {
            error = "is a damaged WAV file";
            return nullptr;
        }
    }
    else if (AudioKit::LooksLikeOgg(bytes.data(), bytes.size()))
    {
        // Opened only to prove that the file can be read and to learn its sample format; the
        // decoder is gone at the end of the branch.
        auto decoder = AudioKit::OpenVorbisDecoder(std::make_unique<AudioKit::MemorySource>(bytes.data(), bytes.size()), &result);
        if (decoder == nullptr || result != AudioKit::kOK)
        {
            error = "is a damaged Ogg Vorbis file";
            return nullptr;
        }
        type = AudioKit::kSoundTypeOggVorbis;
        format = decoder->Format();
    }
    else if (AudioKit::LooksLikeMpeg(bytes.data(), bytes.size()))
    {
        auto decoder = AudioKit::OpenMpegDecoder(std::make_unique<AudioKit::MemorySource>(bytes.data(), bytes.size()), &result);
        if (decoder == nullptr || result != AudioKit::kOK)
        {
            error = "is a damaged MP3 file";
            return nullptr;
        }
        type = AudioKit::kSoundTypeMPEG;
        format = decoder->Format();
    }
    else
    {
        error = "is not a WAV, Ogg Vorbis or MP3 file";
        return nullptr;
    }
    AudioClip* clip = Create<AudioClip>(kMemBaseObject);
    if (clip == nullptr)
    {
        error = "cannot be made a clip: no audio clip class";
        return nullptr;
    }
    clip->SetName(name.c_str());
    // The clip is given the file's own bytes, compressed or not, with the type and format found
    // above.
    clip->SetAudioData(bytes.data(), bytes.size(), type, format, loadType, threeD);
    return clip;
}
