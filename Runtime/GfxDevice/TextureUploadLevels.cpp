/*
 * Chooses the bytes to upload for one texture level. Decompression takes precedence, then format
 * conversion, and otherwise the caller's own pointer is passed straight through. Both producing
 * paths write into the shared scratch block, so their result lasts only until that block is next
 * used or destroyed.
 */
#include "Runtime/GfxDevice/TextureUploadLevels.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

const char* GetTextureDecompressionWarning(int format)
{
    // The range tests rely on each family's formats being numbered contiguously in the enum.
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        return "WARNING: PVRTC texture format is not supported, decompressing texture\n";
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        return "WARNING: DXT texture format is not supported, decompressing texture\n";
    if (format == kTexFormatETC_RGB4)
        return "WARNING: ETC texture format is not supported, decompressing texture\n";
    if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        return "WARNING: ATC texture format is not supported, decompressing texture\n";
    return nullptr;
}

const uint8_t* PrepareTextureUploadLevel(int sourceFormat, int uploadFormat, bool decompress, const uint8_t* source,
    int64_t sourceBytes, int width, int height, int level, TextureUploadScratch& scratch, bool& loggedUndecodable)
{
    if (decompress)
    {
        // Four bytes per pixel whatever uploadFormat says, since it is not consulted on this path:
        // a 64 x 32 level takes 8192 bytes. Widening to size_t first keeps the product out of int
        // arithmetic.
        uint8_t* decoded = scratch.Get(size_t(width) * size_t(height) * 4);
        if (!DecompressNativeTextureFormatTight(sourceFormat, width, height, level, source, size_t(sourceBytes), decoded))
        {
            // The caller owns the flag and carries it from level to level, so only the first
            // failure is logged while every failed level is still filled.
            if (!loggedUndecodable)
                ErrorString(FormatString("Texture format %d cannot be decompressed; its levels are filled with one "
                                         "colour", sourceFormat).c_str());
            loggedUndecodable = true;
            FillUndecodableLevel(decoded, width, height);
        }
        return decoded;
    }
    if (uploadFormat != sourceFormat)
    {
        const int rowBytes = GetRowBytesFromWidthAndFormat(width, uploadFormat);
        uint8_t* converted = scratch.Get(size_t(CalculateImageSize(width, height, uploadFormat)));
        ImageReference destination(width, height, rowBytes, uploadFormat, converted);
        // ImageReference is given a non-const pointer, hence the cast; the source serves only as
        // the blit's input.
        const ImageReference from(width, height, GetRowBytesFromWidthAndFormat(width, sourceFormat), sourceFormat,
            const_cast<uint8_t*>(source));
        destination.BlitImage(from, 0);
        return converted;
    }
    return source;
}
