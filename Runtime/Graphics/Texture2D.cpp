/*
 * Carries pixels between serialized data, one system-memory block and the device textures made
 * from it. InitTexture or a reading Transfer checks sizes, allocates the block and derives the
 * device size; UploadTexture then sends the block, building rescaled and padded copies when the
 * size does not fit, and lets it go if the texture is not readable. The loading thread only queues
 * textures under a mutex, and ProcessUploadQueue uploads them in batches. The two uploaded flags
 * steer deletion, re-upload and recovery after a lost context, so whatever creates or drops a
 * device texture must keep them in step.
 */
#include "Runtime/Graphics/Texture2D.h"

#include <cstdio>
#include <cstring>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // Fields the editor shows but does not let anyone edit.
    const int kNotEditableMetaFlag = 0x10;
    // A batch above this many bytes holds the loading thread back while it uploads.
    const int64_t kUploadQueueHoldBytes = 0x80000;

    // A function-local static is built on first use, so the order in which files initialize their
    // globals does not matter.
    Mutex& UploadQueueMutex()
    {
        static Mutex s_Mutex;
        return s_Mutex;
    }
    dynamic_array<Texture2D*>& UploadQueue()
    {
        static dynamic_array<Texture2D*> s_Queue(kMemTexture);
        return s_Queue;
    }
    bool s_LastBatchHeldQueue = false;
    Texture2D::ReloadFromDiskFunction* s_ReloadFromDisk = nullptr;

    bool IsPowerOfTwoSize(int v)
    {
        return v > 0 && (v & (v - 1)) == 0;
    }

    // Gives 1 for anything up to 1, 8 for 5 and 8 for 8. The largest accepted side, 10000, becomes
    // 16384.
    int NextPowerOfTwo(int v)
    {
        int p = 1;
        while (p < v)
            p <<= 1;
        return p;
    }

    // With a multiple of 4, 130 becomes (130 + 3) / 4 * 4 = 132, while 132 stays as it is.
    int RoundUp(int v, int multiple)
    {
        return multiple <= 1 ? v : (v + multiple - 1) / multiple * multiple;
    }

    // The exponent of the next power of two: 0 for 1, 3 for both 5 and 8. Differences of these
    // values tell how many halvings lie between two sizes, even for sizes that are not powers of
    // two.
    int CeilLog2(int v)
    {
        int l = 0;
        while ((1 << l) < v)
            ++l;
        return l;
    }

    int FullChain(int width, int height)
    {
        return CalculateMipMapCount3D(width, height, 1);
    }

    // Extra bytes allocated behind uncompressed pixels. They are not part of m_CompleteImageSize
    // or of the serialized data, so allocations and range checks add them separately.
    int Slack(int format)
    {
        return IsCompressedTextureFormat(format) ? 0 : GetBytesFromTextureFormat(format);
    }

    uint8_t* AllocateTextureBlock(int64_t bytes)
    {
        return static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemTexture, size_t(bytes), 32));
    }

    // An owned temporary block for the scaled and padded uploads.
    struct TextureBlock
    {
        uint8_t* data = nullptr;
        ~TextureBlock()
        {
            if (data != nullptr)
                KESTO_FREE(kMemTexture, data);
        }
    };
}

// The second ID is reserved at once, although only sizes needing a padded copy ever upload under
// it. Without a device a plain counter supplies the number.
Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    m_UnscaledTexID = HasGfxDevice() ? GetGfxDevice().CreateTextureID() : AllocateTextureIDFromCounter();
}

Texture2D::~Texture2D()
{
    Texture2D::ReleaseDeviceResources();
    FreeImageData();
    Mutex::AutoLock lock(UploadQueueMutex());
    dynamic_array<Texture2D*>& queue = UploadQueue();
    // The erase uses the old i and then steps back, so the entry that moved into the gap is
    // checked too. At index 0 the unsigned value wraps and ++i brings it back to 0. Leaving an
    // entry behind would give ProcessUploadQueue a dangling pointer.
    for (size_t i = 0; i < queue.size(); ++i)
        if (queue[i] == this)
            queue.erase(queue.begin() + ptrdiff_t(i--));
}

// The device textures go first because deleting them needs both IDs. Setting the unscaled ID to 0
// keeps a second call, such as the one from the destructor, from freeing it twice.
bool Texture2D::ReleaseDeviceResources()
{
    DeleteGPUTextures();
    if (m_UnscaledTexID != 0 && HasGfxDevice())
        GetGfxDevice().FreeTextureID(m_UnscaledTexID);
    m_UnscaledTexID = 0;
    return Texture::ReleaseDeviceResources();
}

// The uploaded flags decide what is deleted. The IDs themselves stay reserved, so a later upload
// can use them again.
void Texture2D::DeleteGPUTextures()
{
    if (!HasGfxDevice())
    {
        m_TextureUploaded = m_UnscaledTextureUploaded = false;
        return;
    }
    if (m_TextureUploaded && m_TexID != 0)
        GetGfxDevice().DeleteTexture(m_TexID);
    if (m_UnscaledTextureUploaded && m_UnscaledTexID != 0)
        GetGfxDevice().DeleteTexture(m_UnscaledTexID);
    m_TextureUploaded = m_UnscaledTextureUploaded = false;
}

// Frees the restore copy along with the pixels, but leaves m_CompleteImageSize alone; callers that
// end up without pixels must clear it themselves.
void Texture2D::FreeImageData()
{
    if (m_ImageData != nullptr)
        KESTO_FREE(kMemTexture, m_ImageData);
    m_ImageData = nullptr;
    if (m_RestoreCopy != nullptr)
        KESTO_FREE(kMemTexture, m_RestoreCopy);
    m_RestoreCopy = nullptr;
    m_RestoreCopySize = 0;
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings = GLTextureSettings();
}

// Counts the levels stored in m_ImageData, which can be fewer than CountMipmaps gives for the
// device: a 100 x 100 image has 7 levels, but 8 once enlarged to 128 x 128.
int Texture2D::CountDataMipmaps() const
{
    return m_MipMap ? FullChain(m_Width, m_Height) : 1;
}

int Texture2D::CountMipmaps() const
{
    return m_MipMap ? FullChain(m_GLWidth, m_GLHeight) : 1;
}

// The levels of one image lie back to back, largest first. For 4 x 4 pixels of 4 bytes, level 1
// starts at 64 and level 2 at 80. The offset is relative to its image, so callers add face *
// m_CompleteImageSize.
int64_t Texture2D::LevelOffset(int mip) const
{
    return CalculateMipMapsSize(m_Width, m_Height, m_TextureFormat, mip);
}

void Texture2D::ComputeGLSizeAndPowerOfTwo()
{
    m_PowerOfTwo = IsPowerOfTwoSize(m_Width) && IsPowerOfTwoSize(m_Height);
    // This overwrites the stored wrap mode itself, so the clamp also shows in GetWrapMode and in
    // what is serialized later.
    if (!m_PowerOfTwo && !m_MipMap && GetGraphicsCaps().npotSupport == 1)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // Rounding to the format's multiple comes first, then the power of two if the device needs it:
    // 130 x 60 with a multiple of 4 gives 132 x 60, then 256 x 64.
    const int multiple = GetTextureSizeAllowedMultiple(m_TextureFormat);
    m_GLWidth = RoundUp(m_Width, multiple);
    m_GLHeight = RoundUp(m_Height, multiple);
    if (!IsNPOTTextureAllowed(m_MipMap))
    {
        m_GLWidth = NextPowerOfTwo(m_GLWidth);
        m_GLHeight = NextPowerOfTwo(m_GLHeight);
    }
    SetTexelSize(m_GLWidth > 0 ? 1.0f / float(m_GLWidth) : 1.0f, m_GLHeight > 0 ? 1.0f / float(m_GLHeight) : 1.0f);
}

// The checks and the allocation come before any member changes, so a false return leaves the
// texture with its old pixels, size and format.
bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount, intptr_t nativeTexture)
{
    if (width > kMaxTextureSize || height > kMaxTextureSize || width < 0 || height < 0)
    {
        ErrorStringWithInstanceID("Texture has out of range widht / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringWithInstanceID("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    if (imageCount < 1)
        return false;
    // Computed in 64 bits because sizes within the side limit can still overflow: 10000 x 10000
    // pixels of 4 bytes take 400,000,000 bytes, and six such images 2,400,000,000, beyond
    // INT32_MAX. The members and the device call hold these sizes as int.
    const int64_t imageSize = (flags & kMipmapMask) != 0 ? CalculateImageMipMapSize(width, height, format)
                                                         : CalculateImageSize(width, height, format);
    const int64_t total = imageSize * imageCount;
    if (imageSize > INT32_MAX || total + Slack(format) > INT32_MAX)
    {
        ErrorStringWithInstanceID("Texture has out of range size: its pixel data would exceed 2 GB", GetInstanceID());
        return false;
    }

    uint8_t* data = nullptr;
    // A native texture is tied to m_TexID and gets no system-memory block, so functions that need
    // m_ImageData fail on it.
    if (nativeTexture != 0)
    {
        if (HasGfxDevice())
            GetGfxDevice().RegisterNativeTexture(m_TexID, GetGfxDevice().NativeTextureToName(uintptr_t(nativeTexture)));
    }
    else
    {
        // Allocated while the old block still exists, so that running out of memory does not cost
        // the old pixels. Both blocks are held for a moment.
        data = AllocateTextureBlock(total + Slack(format));
        if (data == nullptr)
            return false;
        // A new texture is black and transparent until written: never what the heap held.
        memset(data, 0, size_t(total + Slack(format)));
    }
    // The old block always goes (nothing else owns it); bit 2 keeps the GPU textures.
    FreeImageData();
    // When the device textures are kept, their uploaded flags stay set too, and the next
    // UploadTexture(false) does not ask for a fresh texture.
    if ((flags & kNoDeleteOldDataMask) == 0)
        DeleteGPUTextures();

    m_TextureDimension = 2;
    m_TextureFormat = format;
    m_CompleteImageSize = int32_t(imageSize);
    m_ImageData = data;
    m_Width = width;
    m_Height = height;
    m_MipMap = (flags & kMipmapMask) != 0;
    m_InitFlags = flags;
    m_ImageCount = imageCount;
    ComputeGLSizeAndPowerOfTwo();
    return true;
}

// The view points straight into m_ImageData, so writing through it changes the texture. It dangles
// once the block is freed, which an upload does for a texture that is not readable.
bool Texture2D::GetImageReference(ImageReference* image, int face, int mip) const
{
    // A side of 0 has no pixels (stored data may say 1024 x 0).
    if (m_ImageData == nullptr || !IsImageFormat(m_TextureFormat) || face < 0 || face >= m_ImageCount || mip < 0 ||
        mip >= CountDataMipmaps() || m_Width <= 0 || m_Height <= 0)
        return false;
    // The shift binds tighter than the comparison. No level gets smaller than 1 on a side: 8 x 2
    // at mip 3 is 1 x 1, not 1 x 0.
    const int width = m_Width >> mip > 0 ? m_Width >> mip : 1;
    const int height = m_Height >> mip > 0 ? m_Height >> mip : 1;
    uint8_t* pixels = m_ImageData + int64_t(face) * m_CompleteImageSize + LevelOffset(mip);
    *image = ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_TextureFormat), m_TextureFormat, pixels);
    return image->GetImageData() != nullptr;
}

bool Texture2D::GetWriteImageReference(ImageReference* image, int face, int mip)
{
    return GetImageReference(image, face, mip);
}

bool Texture2D::ExtractLevelImage(ImageReference& destination, int face, int blitMode) const
{
    if (m_ImageData == nullptr)
    {
        ErrorStringWithInstanceID("Texture is not accessible.", GetInstanceID());
        return false;
    }
    if (destination.GetImageData() == nullptr || face < 0 || face >= m_ImageCount || m_Width <= 0 || m_Height <= 0)
        return false;
    // Takes the larger of the two halving counts, then clamps it to the stored levels. From 1024 x
    // 256 into 128 x 128 the counts are 3 and 1, so level 3 (128 x 32) is the source and the blit
    // stretches its height. A destination larger than the texture uses level 0, as does a texture
    // without mip maps.
    int level = CeilLog2(m_Width) - CeilLog2(destination.GetWidth());
    const int levelY = CeilLog2(m_Height) - CeilLog2(destination.GetHeight());
    level = level > levelY ? level : levelY;
    level = level < 0 ? 0 : level;
    level = level < CountDataMipmaps() - 1 ? level : CountDataMipmaps() - 1;
    const int width = m_Width >> level > 0 ? m_Width >> level : 1;
    const int height = m_Height >> level > 0 ? m_Height >> level : 1;
    const uint8_t* pixels = m_ImageData + int64_t(face) * m_CompleteImageSize + LevelOffset(level);
    if (IsImageFormat(m_TextureFormat))
    {
        // ImageReference takes a writable pointer, hence the cast; the view serves only as the
        // source of the blit.
        const ImageReference source(width, height, GetRowBytesFromWidthAndFormat(width, m_TextureFormat),
            m_TextureFormat, const_cast<uint8_t*>(pixels));
        destination.BlitImage(source, blitMode);
        return true;
    }
    if (!IsCompressedTextureFormat(m_TextureFormat))
        return false;
    // Compressed blocks cannot be blitted pixel by pixel, so the chosen level is decoded into a
    // temporary RGBA32 image first.
    Image decoded(width, height, kTexFormatRGBA32);
    const size_t levelBytes = size_t(CalculateImageSize(width, height, m_TextureFormat));
    if (decoded.GetImageData() == nullptr ||
        !DecompressNativeTextureFormatTight(m_TextureFormat, width, height, level, pixels, levelBytes,
            decoded.GetImageData()))
        return false;
    destination.BlitImage(decoded, blitMode);
    return true;
}

bool Texture2D::ExtractImage(ImageReference& image, int face) const
{
    return ExtractLevelImage(image, face, 2);
}

// Sends every image and level to the device. Passing true asks for a fresh device texture even if
// one was uploaded before. The early returns leave the pixels in memory, since only a finished
// upload reaches DropImageAfterUpload.
void Texture2D::UploadTexture(bool dontUseSubImage)
{
    if (m_ImageData == nullptr)
    {
        ErrorStringWithInstanceID("No Texture memory available to upload", GetInstanceID());
        return;
    }
    if (m_Width == 0 || m_Height == 0 || !HasGfxDevice())
        return;
    if (m_TextureDimension == 1)
        m_TextureDimension = 2;
    GfxDevice& device = GetGfxDevice();

    const int multiple = GetTextureSizeAllowedMultiple(m_TextureFormat);
    // Direct means the stored block already has the device's layout: the size equals m_GLWidth x
    // m_GLHeight and the level counts match. With a multiple of 4, a width of 130 fails because
    // 130 % 4 is 2.
    const bool direct = m_Width % multiple == 0 && m_Height % multiple == 0 &&
        (m_PowerOfTwo || IsNPOTTextureAllowed(m_MipMap));
    const int levelCount = CountMipmaps();
    TextureBlock scaledBlock, paddedBlock;
    const uint8_t* scaled = m_ImageData;
    const uint8_t* padded = m_ImageData;
    int scaledFormat = m_TextureFormat;
    int64_t scaledImageSize = m_CompleteImageSize, paddedImageSize = m_CompleteImageSize;
    int uploadWidth = m_Width, uploadHeight = m_Height;
    if (direct)
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
    else
    {
        uploadWidth = m_GLWidth;
        uploadHeight = m_GLHeight;
        const bool compressed = IsCompressedTextureFormat(m_TextureFormat);
        // Rescaling needs single pixels, so a compressed texture is scaled as RGBA32. The padded
        // copy keeps the original format, because its blocks are only copied.
        scaledFormat = compressed ? kTexFormatRGBA32 : m_TextureFormat;
        scaledImageSize = CalculateMipMapsSize(uploadWidth, uploadHeight, scaledFormat, levelCount);
        paddedImageSize = CalculateMipMapsSize(uploadWidth, uploadHeight, m_TextureFormat, levelCount);
        // TextureBlock frees these on every way out, including the return when just one of the two
        // allocations succeeds.
        scaledBlock.data = AllocateTextureBlock(scaledImageSize * m_ImageCount + Slack(scaledFormat));
        paddedBlock.data = AllocateTextureBlock(paddedImageSize * m_ImageCount + Slack(m_TextureFormat));
        if (scaledBlock.data == nullptr || paddedBlock.data == nullptr)
            return;
        // Cleared so that a level whose extraction fails, or blocks outside a copied area, upload
        // as zeros rather than old heap contents.
        memset(scaledBlock.data, 0, size_t(scaledImageSize * m_ImageCount));
        memset(paddedBlock.data, 0, size_t(paddedImageSize * m_ImageCount));
        for (int face = 0; face < m_ImageCount; ++face)
            for (int level = 0; level < levelCount; ++level)
            {
                const int w = uploadWidth >> level > 0 ? uploadWidth >> level : 1;
                const int h = uploadHeight >> level > 0 ? uploadHeight >> level : 1;
                ImageReference scaledLevel(w, h, GetRowBytesFromWidthAndFormat(w, scaledFormat), scaledFormat,
                    scaledBlock.data + face * scaledImageSize +
                        CalculateMipMapsSize(uploadWidth, uploadHeight, scaledFormat, level));
                ExtractLevelImage(scaledLevel, face, 2);

                uint8_t* paddedLevel = paddedBlock.data + face * paddedImageSize +
                    CalculateMipMapsSize(uploadWidth, uploadHeight, m_TextureFormat, level);
                // The same level choice as in ExtractLevelImage, repeated because the source size
                // is needed for the padding. For 100 x 100 padded to 128 x 128, level 0 takes
                // source 0 and level 1 (64 x 64) takes source 1 (50 x 50). Level 7 (1 x 1) would
                // want source 7, but the last stored one is 6.
                int source = CeilLog2(m_Width) - CeilLog2(w);
                const int sourceY = CeilLog2(m_Height) - CeilLog2(h);
                source = source > sourceY ? source : sourceY;
                source = source < 0 ? 0 : (source < CountDataMipmaps() - 1 ? source : CountDataMipmaps() - 1);
                const int sw = m_Width >> source > 0 ? m_Width >> source : 1;
                const int sh = m_Height >> source > 0 ? m_Height >> source : 1;
                if (compressed)
                    BlitCopyCompressedImage(m_TextureFormat,
                        m_ImageData + face * int64_t(m_CompleteImageSize) + LevelOffset(source), sw, sh, paddedLevel, w,
                        h, true);
                else
                {
                    ImageReference paddedImage(w, h, GetRowBytesFromWidthAndFormat(w, m_TextureFormat), m_TextureFormat,
                        paddedLevel);
                    // Blit mode 0 is used here instead of the filtered 2, as the padded copy must
                    // not be resampled. PadImageBorder then gets the part covered by source
                    // pixels, 50 x 50 of a 64 x 64 level for example.
                    ExtractLevelImage(paddedImage, face, 0);
                    PadImageBorder(paddedImage, sw < w ? sw : w, sh < h ? sh : h);
                }
            }
        scaled = scaledBlock.data;
        padded = paddedBlock.data;
    }

    // At least one level must remain: a limit of 3 drops three of 8 levels, but nothing from a
    // texture with a single level.
    int skip = GetMasterTextureLimit();
    skip = skip < levelCount - 1 ? skip : levelCount - 1;
    skip = skip < 0 ? 0 : skip;
    const int colorSpace = GetDeviceColorSpace(m_ColorSpace);
    const uint32_t extraFlags = (m_InitFlags & kOSDrawingCompatibleMask) != 0 ? 2u : 0u;
    // Bit 0 asks for a fresh texture and must be set on the first upload, when there is nothing to
    // update in place.
    uint32_t flags = (dontUseSubImage || !m_TextureUploaded ? 1u : 0u) | extraFlags;
    device.UploadTexture2D(m_TexID, TextureDimension(GetDimension()), scaled, int(scaledImageSize * m_ImageCount),
        uploadWidth, uploadHeight, scaledFormat, levelCount, flags, skip, m_LightmapFormat, colorSpace);
    ApplyGLTextureSettings(m_TextureSettings, m_TexID, GetDimension(), m_MipMap, colorSpace);
    m_TextureUploaded = true;

    if (!direct)
    {
        // Worked out from this texture's own flag, and before that flag is set on the next line;
        // in the other order the first padded upload would lose bit 0.
        flags = (dontUseSubImage || !m_UnscaledTextureUploaded ? 1u : 0u) | extraFlags;
        m_UnscaledTextureUploaded = true;
        device.UploadTexture2D(m_UnscaledTexID, TextureDimension(GetDimension()), padded,
            int(paddedImageSize * m_ImageCount), uploadWidth, uploadHeight, m_TextureFormat, levelCount, flags, skip,
            m_LightmapFormat, colorSpace);
        ApplyGLTextureSettings(m_TextureSettings, m_UnscaledTexID, GetDimension(), m_MipMap, colorSpace);
    }

    // Has to come last: on the direct path both pointers refer to m_ImageData itself, which this
    // call may free.
    DropImageAfterUpload();
}

void Texture2D::DropImageAfterUpload()
{
    if (m_IsReadable)
        return;
    if (m_IsUnreloadable && !m_RebuiltByOwner)
    {
        // Nothing could read these pixels again after a lost context: they stay aside.
        uint8_t* pixels = m_ImageData;
        // Cleared before FreeImageData so that the call releases only an older restore copy, not
        // the pixels about to be kept.
        m_ImageData = nullptr;
        FreeImageData();
        m_RestoreCopy = pixels;
        m_RestoreCopySize = m_CompleteImageSize;
    }
    else
        FreeImageData();
    // With the pixels gone the size must read 0, so that writing the texture stores no bytes and
    // the upload queue does not count it.
    m_CompleteImageSize = 0;
}

// Textures that can be reloaded report success untouched, because UploadToGfxDevice brings those
// back.
bool Texture2D::RestoreLostPixels()
{
    if (!m_IsUnreloadable)
        return true;
    // The GPU copies died with the context.
    m_TextureUploaded = false;
    m_UnscaledTextureUploaded = false;
    if (m_RebuiltByOwner || m_Width == 0 || m_Height == 0)
        return true;
    if (m_ImageData != nullptr)
    {
        UploadTexture(true);
        return true;
    }
    if (m_RestoreCopy == nullptr)
        return false;
    // Ownership moves back to m_ImageData because UploadTexture reads only from there. If the
    // texture is still not readable, the upload sets the pixels aside again, ready for another
    // lost context.
    m_ImageData = m_RestoreCopy;
    m_CompleteImageSize = m_RestoreCopySize;
    m_RestoreCopy = nullptr;
    m_RestoreCopySize = 0;
    UploadTexture(true);
    return true;
}

namespace
{
    dynamic_array<void (*)()>& LostTextureOwners()
    {
        static dynamic_array<void (*)()> s_Owners(kMemTexture);
        return s_Owners;
    }
}

// Registering the same function again has no effect, so an owner may call this each time it
// creates a texture.
void Texture2D::AddLostTextureOwner(void (*rebuild)())
{
    dynamic_array<void (*)()>& owners = LostTextureOwners();
    for (void (*known)() : owners)
        if (known == rebuild)
            return;
    owners.push_back(rebuild);
}

void Texture2D::RestoreLostTextures()
{
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(Texture2D::GetClassIDStatic(), &textures, true);
    for (Object* object : textures)
    {
        Texture2D& texture = *static_cast<Texture2D*>(object);
        if (texture.RestoreLostPixels())
            continue;
        char message[320];
        // The name is cut at 200 bytes so that the rest of the message still fits into the buffer.
        snprintf(message, sizeof(message),
            "Texture '%.200s' lived only on the graphics device: its pixels were lost with the GL context",
            texture.GetName());
        WarningStringWithInstanceID(message, texture.GetInstanceID());
    }
    // Owners run after the loop has cleared the uploaded flags of their textures, so that their
    // next upload creates the device texture anew.
    for (void (*rebuild)() : LostTextureOwners())
        rebuild();
}

void Texture2D::ApplySettings()
{
    Texture::ApplySettings();
    // The padded texture has its own sampler state on the device, so each settings change must
    // reach it as well.
    if (m_UnscaledTextureUploaded)
        ApplyGLTextureSettings(m_TextureSettings, m_UnscaledTexID, GetDimension(), m_MipMap,
            GetDeviceColorSpace(m_ColorSpace));
}

// The mip levels are rebuilt before the upload because the upload may free the pixels. For a
// compressed texture the rebuild logs an error and the existing levels are uploaded.
void Texture2D::UpdateImageData()
{
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap()
{
    UploadTexture(false);
}

void Texture2D::RebuildMipMap()
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringWithInstanceID("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // Each image has its own chain starting at a multiple of m_CompleteImageSize, so the chains
    // are built one by one.
    for (int face = 0; face < m_ImageCount; ++face)
        CreateMipMap(m_ImageData + int64_t(face) * m_CompleteImageSize, m_Width, m_Height, 1, m_TextureFormat);
}

// The inner scope releases the lock before the sleep, leaving the main thread free to take the
// queue. While ProcessUploadQueue holds the lock for a large batch, this thread waits here and
// queues nothing more.
void Texture2D::AwakeOnLoadingThread()
{
    {
        Mutex::AutoLock lock(UploadQueueMutex());
        UploadQueue().push_back(this);
    }
    Thread::Sleep(0.001);
}

void Texture2D::ProcessUploadQueue()
{
    Mutex& mutex = UploadQueueMutex();
    mutex.Lock();
    dynamic_array<Texture2D*> batch(kMemTempAlloc);
    // The queue is copied and emptied under the lock, so textures queued during an unlocked upload
    // go into the next batch instead of changing the list being walked.
    batch.assign(UploadQueue().begin(), UploadQueue().end());
    UploadQueue().clear();
    int64_t bytes = 0;
    for (Texture2D* texture : batch)
        bytes += texture->m_CompleteImageSize;
    // The limit is 524,288 bytes and must be exceeded: two textures of 262,144 bytes each still
    // release the lock early, a third keeps it until the uploads end. Only one image per texture
    // is counted.
    s_LastBatchHeldQueue = !batch.empty() && bytes > kUploadQueueHoldBytes;
    if (!s_LastBatchHeldQueue)
        mutex.Unlock();
    // Pixels may be gone already, for instance when a texture that is not readable was queued
    // twice and its first upload dropped them.
    for (Texture2D* texture : batch)
        if (texture->m_ImageData != nullptr)
            texture->UploadTexture(false);
    if (s_LastBatchHeldQueue)
        mutex.Unlock();
}

bool Texture2D::LastUploadBatchHeldTheQueue()
{
    return s_LastBatchHeldQueue;
}

void Texture2D::SetReloadFromDiskFunction(ReloadFromDiskFunction* function)
{
    s_ReloadFromDisk = function;
}

void Texture2D::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Having no pixels is accepted in these two modes; going on would make UploadTexture log an
    // error.
    if ((mode == 0 || mode == 4) && m_ImageData == nullptr)
        return;
    // The upload queue may have sent this texture already. Sending it again would be wasted work,
    // or an error if its pixels were dropped afterwards.
    if ((mode & 2) != 0 && m_TextureUploaded)
        return;
    UploadTexture(false);
}

// An unreloadable texture stays on the device unless forced, since UploadToGfxDevice would not
// bring it back.
void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    if (m_IsUnreloadable && !forceUnloadAll)
        return;
    DeleteGPUTextures();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_IsUnreloadable)
        return;
    if (m_ImageData != nullptr || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // Reading the object from disk overwrites the sampler settings with the stored ones. Saving
    // them here and applying them afterwards keeps changes made at run time.
    const GLTextureSettings settings = m_TextureSettings;
    if (s_ReloadFromDisk != nullptr)
        s_ReloadFromDisk(this);
    m_TextureSettings = settings;
    ApplySettings();
}

// The order of the calls is the serialized layout, including the alignment after the three bools,
// so moving or adding a field changes how existing data is read. A remap transfer needs only the
// base part, as no field here refers to another object.
template<class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Width, "m_Width", kNotEditableMetaFlag);
    transfer.Transfer(m_Height, "m_Height", kNotEditableMetaFlag);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", kNotEditableMetaFlag);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", kHideInEditorMetaFlag);
    transfer.Transfer(m_MipMap, "m_MipMap", kNotEditableMetaFlag);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kNotEditableMetaFlag);
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", kNotEditableMetaFlag);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kHideInEditorMetaFlag);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    // When writing, this is the byte count to store; when reading, the stored count replaces it
    // and is checked against the fields below.
    int32_t size = int32_t(int64_t(m_CompleteImageSize) * m_ImageCount);
    if constexpr (TransferFunction::IsReading())
    {
        transfer.TransferTypelessSize(size, "image data", kHideInEditorMetaFlag);
        FreeImageData();
        DeleteGPUTextures();
        // Size, format and byte count must agree before anything is allocated.
        const bool validFormat = IsValidTextureFormat(m_TextureFormat);
        const bool validSize = m_Width >= 0 && m_Height >= 0 && m_Width <= kMaxTextureSize &&
            m_Height <= kMaxTextureSize && m_ImageCount >= 1 && m_ImageCount <= 6;
        // Stays at -1 when format or dimensions are invalid, which makes the agreement test fail.
        // A 64 x 64 image of 4 bytes a pixel without mip maps must come to 16,384 bytes; any other
        // stored size is refused.
        int64_t expectedImage = -1;
        if (validFormat && validSize)
            expectedImage = m_MipMap ? CalculateImageMipMapSize(m_Width, m_Height, m_TextureFormat)
                                     : CalculateImageSize(m_Width, m_Height, m_TextureFormat);
        const int64_t expected = int64_t(m_CompleteImageSize) * int64_t(m_ImageCount);
        // A format without a size (no block layout known) has no pixels to hold.
        const bool empty = m_Width == 0 || m_Height == 0;
        const bool agree = expectedImage >= 0 && (expectedImage > 0 || empty) && expectedImage == m_CompleteImageSize &&
            expected == int64_t(size) && size >= 0 && expected + Slack(m_TextureFormat) <= INT32_MAX;
        uint8_t* data = agree ? AllocateTextureBlock(expected + Slack(m_TextureFormat)) : nullptr;
        if (data == nullptr)
        {
            if (!validFormat)
                ErrorStringWithInstanceID("TextureFormat is invalid!", GetInstanceID());
            else
                ErrorStringWithInstanceID("Texture2D image data does not match its size", GetInstanceID());
            transfer.TransferTypelessBytes(size > 0 ? size : 0, nullptr, kHideInEditorMetaFlag);
            // Leaves a consistent empty texture, so that later code never pairs the refused
            // dimensions with a missing block.
            m_Width = m_Height = 0;
            m_CompleteImageSize = 0;
            m_ImageCount = 1;
            m_MipMap = false;
            if (!validFormat)
                m_TextureFormat = kFormatARGB32;
        }
        else
        {
            transfer.TransferTypelessBytes(size, data, kHideInEditorMetaFlag);
            m_ImageData = data;
        }
        // One side of 0 means no pixels at all: both sides say so.
        if (m_Width == 0 || m_Height == 0)
            m_Width = m_Height = 0;
        // The old 1-D value, and anything no texture kind has, read as 2-D.
        if (m_TextureDimension < kTexDim2D || m_TextureDimension > kTexDimCUBE)
            m_TextureDimension = kTexDim2D;
        // The device size is not serialized but depends on the running device, so it is derived
        // here, after the size, format and mip flag have their final values.
        ComputeGLSizeAndPowerOfTwo();
    }
    else
    {
        transfer.TransferTypelessSize(size, "image data", kHideInEditorMetaFlag);
        // Pixels dropped after an upload leave m_CompleteImageSize at 0, so the null pointer goes
        // with a size of 0.
        transfer.TransferTypelessBytes(size, m_ImageData, kHideInEditorMetaFlag);
    }
}

KESTO_IMPLEMENT_OBJECT_CLASS(Texture2D)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Texture2D, nullptr, nullptr, nullptr)

// Subclasses (the cube map) transfer the base layout first.
template void Texture2D::Transfer(BinaryReadTransfer&);
// The template's body is in this source file, so other translation units can link only against the
// transfer types instantiated here.
template void Texture2D::Transfer(BinaryWriteTransfer&);
template void Texture2D::Transfer(RemapTransfer&);
template void Texture2D::Transfer(TypeTreeTransfer&);
