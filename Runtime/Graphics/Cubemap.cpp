/*
 * Builds, uploads and smooths textures made of six square faces that lie one after another in a
 * single pixel block, m_CompleteImageSize bytes apart. InitCubemap checks the sides and has
 * Texture2D allocate six images; UploadTexture hands the whole block to the device, and
 * RebuildMipMap works face by face. SmoothEdges turns each mip level into floats, lets
 * SmoothCubemapFaces blend across the seams and writes the result back. That blending relies on
 * two fixed tables saying which face sides and which face corners touch on the cube.
 */
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <vector>

namespace
{
    // A power of two shares no bits with its predecessor: 64 & 63 is 0, while 48 & 47 is 32 and is
    // refused.
    bool IsPowerOfTwoSide(int value) { return value > 0 && (value & (value - 1)) == 0; }

    // Sides: 0 left column, 1 right column, 2 top row, 3 bottom row. Texel i along the side, d
    // texels inward from it.
    int TexelIndex(int side, int i, int d, int size)
    {
        // For size 4, side 1, i = 2 and d = 1 the index is 2 * 4 + (4 - 1 - 1) = 10, one texel in
        // from the right end of row 2.
        switch (side)
        {
        case 0: return i * size + d;
        case 1: return i * size + (size - 1 - d);
        case 2: return d * size + i;
        default: return (size - 1 - d) * size + i;
        }
    }

    // Two face sides that meet on the cube. Each of the twelve cube edges is listed once, because
    // the smoothing updates both faces in one visit; a duplicate entry would blend that seam
    // twice.
    struct Edge { int face, side, otherFace, otherSide; };
    const Edge kEdges[12] = {
        { 0, 0, 4, 1 }, { 0, 1, 5, 0 }, { 0, 2, 2, 1 }, { 0, 3, 3, 1 }, { 1, 0, 5, 1 }, { 1, 1, 4, 0 },
        { 1, 2, 2, 0 }, { 1, 3, 3, 0 }, { 4, 2, 2, 3 }, { 4, 3, 3, 2 }, { 5, 2, 2, 2 }, { 5, 3, 3, 3 },
    };
    // Cube corner of each face corner (x 0, y 0), (s-1, 0), (0, s-1), (s-1, s-1).
    const int kCorners[6][4] = { { 7, 6, 5, 4 }, { 2, 3, 0, 1 }, { 2, 6, 3, 7 }, { 1, 5, 0, 4 }, { 3, 7, 1, 5 }, { 6, 2, 4, 0 } };
}

// Works in place on tightly packed faces. Corners come first, averaged over three faces, and then
// the edges between them, averaged over two; the edge loop leaves out the corner texels so that it
// does not undo the three-way mean.
void SmoothCubemapFaces(float* faces[6], int size, int channels, int width)
{
    if (size <= 0)
        return;
    // A single texel touches every neighbouring face at once, so the corner and edge steps can't
    // describe it and all six values take one mean.
    if (size == 1)
    {
        for (int c = 0; c < channels; ++c)
        {
            float sum = 0.0f;
            for (int f = 0; f < 6; ++f)
                sum += faces[f][c];
            for (int f = 0; f < 6; ++f)
                faces[f][c] = sum / 6.0f;
        }
        return;
    }

    const int cornerTexel[4] = { 0, size - 1, (size - 1) * size, (size - 1) * size + size - 1 };
    for (int corner = 0; corner < 8; ++corner)
    {
        float* shared[3];
        int count = 0;
        // Each corner number occurs on exactly three faces in kCorners, so count ends at 3, which
        // the fixed factor of one third below depends on. The limit on count keeps the array in
        // bounds if the table is edited.
        for (int f = 0; f < 6; ++f)
            for (int k = 0; k < 4; ++k)
                if (kCorners[f][k] == corner && count < 3)
                    shared[count++] = faces[f] + cornerTexel[k] * channels;
        for (int c = 0; c < channels; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < count; ++k)
                sum += shared[k][c];
            for (int k = 0; k < count; ++k)
                shared[k][c] = sum * 0.33333334f;
        }
    }
    // At size 2 every texel is a corner and has been handled already.
    if (size < 3)
        return;

    // Capping the band at half the face keeps the bands of opposite sides apart: size 8 with width
    // 10 gives n = 4, so the left band covers columns 0 to 3 and the right one 4 to 7. Bands of
    // adjacent sides still overlap near the corners, where texels are moved once for each side.
    const int n = std::min(size / 2, width);
    for (const Edge& edge : kEdges)
    {
        // Tells whether the two sides run in opposite directions. Face 0's top row and face 2's
        // right column (2 + 1 = 3) do: at size 8, texel 1 of one meets texel 6 of the other.
        const bool reversed = edge.side == edge.otherSide || edge.side + edge.otherSide == 3;
        float* a = faces[edge.face];
        float* b = faces[edge.otherFace];
        for (int i = 1; i <= size - 2; ++i)
        {
            const int j = reversed ? size - 1 - i : i;
            for (int c = 0; c < channels; ++c)
            {
                float& edgeA = a[TexelIndex(edge.side, i, 0, size) * channels + c];
                float& edgeB = b[TexelIndex(edge.otherSide, j, 0, size) * channels + c];
                const float m = (edgeA + edgeB) * 0.5f;
                edgeA = edgeB = m;
                // A width below 2 still joins the edge texels themselves; only the falloff into
                // the face is left out.
                if (n < 2)
                    continue;
                for (int d = 1; d < n; ++d)
                {
                    // The weight falls smoothly from the edge inwards. With n = 4 it is 0.84375,
                    // 0.5 and 0.15625 at depths 1, 2 and 3, and each texel moves that fraction of
                    // its distance to the edge mean m.
                    const float t = float(n - d) / float(n);
                    const float w = 3.0f * t * t - 2.0f * t * t * t;
                    float& inA = a[TexelIndex(edge.side, i, d, size) * channels + c];
                    float& inB = b[TexelIndex(edge.otherSide, j, d, size) * channels + c];
                    inA -= w * (inA - m);
                    inB -= w * (inB - m);
                }
            }
        }
    }
}

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(6) {}

Cubemap::~Cubemap() {}

bool Cubemap::InitCubemap(int width, int height, int format, bool mipmap)
{
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height))
    {
        ErrorStringWithInstanceID("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    // Runs after the power-of-two check, so it reports sizes such as 64 x 32, where both sides
    // pass on their own.
    if (width != height)
    {
        ErrorStringWithInstanceID("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::InitTexture(width, width, format, mipmap ? kMipmapMask : 0, 6, 0);
}

void Cubemap::UploadTexture(bool dontUseSubImage)
{
    if (!GetGraphicsCaps().hasCubeMapTextures || m_ImageData == nullptr || !HasGfxDevice())
        return;
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != 6)
    {
        // Stored data can name any sides and count: the upload would read past the faces it has.
        ErrorStringWithInstanceID("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", GetInstanceID());
        return;
    }
    // The device is told to create the texture on the first upload or when the caller rules out a
    // partial update.
    const bool fresh = dontUseSubImage || !m_TextureUploaded;
    GetGfxDevice().UploadTextureCube(m_TexID, m_ImageData, 6 * m_CompleteImageSize, m_CompleteImageSize, GetGLWidth(),
        m_TextureFormat, CountMipmaps(), fresh ? 1u : 0u, GetDeviceColorSpace(m_ColorSpace));
    // The wrap mode is overwritten before ApplySettings so that the clamp is part of what gets
    // applied.
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_TextureUploaded = true;
    DropImageAfterUpload();
}

void Cubemap::RebuildMipMap()
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringWithInstanceID("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != 6)
    {
        ErrorStringWithInstanceID("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // Each face owns a full mip chain, so the chains are built separately; the offset is computed
    // in 64 bits because six faces may pass the int range.
    for (int face = 0; face < 6; ++face)
        CreateMipMap(m_ImageData + int64_t(face) * m_CompleteImageSize, m_Width, m_Height, 1, m_TextureFormat);
}

// Changes only the pixels in memory, so the caller has to upload afterwards. Without pixels, mip
// levels or six square faces it returns silently.
void Cubemap::SmoothEdges(int smoothRegionWidthInPixels)
{
    if (m_ImageData == nullptr || !m_MipMap || m_ImageCount != 6 || m_Width <= 0 || m_Width != m_Height)
        return;
    const int levels = CountMipmaps();
    // Four floats per texel, sized for the largest level. Smaller levels reuse the same memory,
    // packed at the start of each face's part.
    std::vector<float> storage(size_t(6) * size_t(m_Width) * size_t(m_Width) * 4);
    float* faces[6];
    for (int f = 0; f < 6; ++f)
        faces[f] = storage.data() + size_t(f) * size_t(m_Width) * size_t(m_Width) * 4;
    int size = m_Width;
    for (int mip = 0; mip < levels; ++mip, size = std::max(1, size / 2))
    {
        ImageReference images[6];
        for (int f = 0; f < 6; ++f)
        {
            // All six faces are read before any is written, so a failure leaves this level
            // untouched; levels finished earlier keep their smoothing.
            if (!GetWriteImageReference(&images[f], f, mip) || images[f].GetWidth() != size || images[f].GetHeight() != size)
            {
                ErrorStringWithInstanceID("Can't draw into cubemap", GetInstanceID());
                return;
            }
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    ColorRGBA32 texel;
                    GetImagePixel(texel, images[f].GetImageData(), size, size, m_TextureFormat, 1, x, y);
                    float* out = faces[f] + (y * size + x) * 4;
                    out[0] = texel.r / 255.0f;
                    out[1] = texel.g / 255.0f;
                    out[2] = texel.b / 255.0f;
                    out[3] = texel.a / 255.0f;
                }
        }
        // The width is the same number of texels at every level, so it covers a growing share of
        // the face as the levels shrink, up to half of it.
        SmoothCubemapFaces(faces, size, 4, smoothRegionWidthInPixels);
        for (int f = 0; f < 6; ++f)
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    const float* in = faces[f] + (y * size + x) * 4;
                    SetImagePixel(images[f], x, y, 1, ColorRGBA(in[0], in[1], in[2], in[3]));
                }
    }
}

template<class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    // The order of these calls sets the layout of the stored data: base class fields first, then
    // the source textures, then alignment.
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

KESTO_IMPLEMENT_OBJECT_CLASS(Cubemap)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Cubemap, nullptr, nullptr, nullptr)
