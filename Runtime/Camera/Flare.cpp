/*
 * Turns a flare asset into a strip of camera-facing quads, one per element, along the line from
 * the source through the screen centre. Render works in view space: it fades the brightness by
 * fog, asks ImageCell for each element's part of the texture, and writes four vertices per element
 * into the dynamic vertex buffer for a single draw. The caller must have set the material pass and
 * an identity view matrix. The half texel size is computed on first use and kept until Reset or
 * AwakeAfterLoad clears it.
 */
#include "Runtime/Camera/Flare.h"

#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/ColoredTexturedVertex.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
    typedef ColoredTexturedVertex FlareVertex;

    // Clamps before converting, since a brightness above 1 would overflow the byte, then rounds to
    // nearest: 0.5 gives 128.
    uint8_t ColorByte(float v)
    {
        v = std::clamp(v, 0.0f, 1.0f);
        return uint8_t(v * 255.0f + 0.5f);
    }

    // Without render settings the factor is 0, meaning no fog, so Render keeps the full
    // brightness.
    float FogFactor(float distance)
    {
        const RenderSettings* settings = GetRenderSettingsPtr();
        return settings != nullptr ? settings->CalcFogFactor(distance) : 0.0f;
    }
}

Flare::Flare(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Elements(kMemRenderer), m_TextureLayout(0), m_UseFog(true), m_HalfTexel(-1, -1)
{
}

void Flare::Reset()
{
    Super::Reset();
    m_Elements.clear();
    m_Elements.push_back(FlareElement());
    m_TextureLayout = 0;
    m_UseFog = true;
    m_HalfTexel = Vector2f(-1, -1);
}

void Flare::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // (-1, -1) marks the size as not yet computed. Loaded data may name another texture, so the
    // cached value is dropped.
    m_HalfTexel = Vector2f(-1, -1);
}

void Flare::ImageCell(int layout, uint32_t i, float hx, float hy, float cell[4])
{
    float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    if (layout == 0)
    {
        // Image 0 fills the top half; images 1 to 4 are a two by two grid in the bottom half.
        // Image 4 has c = 1 and r = 1, so it spans 0.5 to 1 in x and 0.75 to 1 in y before the
        // inset.
        if (i == 0)
            x0 = hx, x1 = 1 - hx, y0 = hy, y1 = 0.5f - hy;
        else
        {
            const float c = float((i - 1) % 2), r = float((i - 1) / 2);
            x0 = 0.5f * c + hx, x1 = 0.5f * (c + 1) - hx, y0 = 0.5f + 0.25f * r + hy, y1 = 0.5f + 0.25f * (r + 1) - hy;
        }
    }
    else if (layout == 1)
    {
        if (i == 0)
            x0 = 0, x1 = 1 - hx, y0 = 0, y1 = 0.5f - hy;
        else if (i == 1)
            x0 = 0, x1 = 0.5f - hx, y0 = 0.5f, y1 = 0.75f - hy;
        else if (i == 2)
            x0 = 0, x1 = 0.5f - hx, y0 = 0.75f, y1 = 1 - hy;
        else
        {
            // Images from 3 on are small cells in the right half, two per row. Image 6 has c = 1
            // and r = 1: x from 0.75 to 1, y from 0.625 to 0.75 before the inset.
            const float c = float((i - 3) % 2), r = float((i - 3) / 2);
            x0 = 0.5f + 0.25f * c + hx, x1 = 0.5f + 0.25f * (c + 1) - hx, y0 = 0.5f + 0.125f * r + hy, y1 = 0.5f + 0.125f * (r + 1) - hy;
        }
    }
    else if (layout >= 2)
    {
        // Layout 2 is the whole texture, layout 3 a two by two grid, layout 4 three by three,
        // counted row by row.
        const uint32_t n = uint32_t(layout - 1);
        const float c = float(i % n), r = float(i / n), fn = float(n);
        x0 = c / fn + hx, x1 = (c + 1) / fn - hx, y0 = r / fn + hy, y1 = (r + 1) / fn - hy;
    }
    cell[0] = x0, cell[1] = y0, cell[2] = x1, cell[3] = y1;
}

void Flare::Render(const Vector3f& p, float b, const ColorRGBA& sourceColor, const ChannelAssigns& channels)
{
    // A negative layout names no images; a chain past the 16-bit vertex range cannot be drawn.
    if (m_Elements.empty() || m_TextureLayout < 0 || m_Elements.size() * 4 > 65535 || !HasGfxDevice())
        return;
    if (m_HalfTexel.x == -1.0f && m_HalfTexel.y == -1.0f)
    {
        Texture* texture = m_FlareTexture.Get();
        // A missing texture stores (0, 0) rather than the marker, so the lookup is not repeated at
        // every draw.
        m_HalfTexel = texture != nullptr ? Vector2f(0.5f * texture->GetTexelSizeX(), 0.5f * texture->GetTexelSizeY()) : Vector2f(0, 0);
    }
    Vector2f d(p.x, p.y);
    const float lengthSquared = p.x * p.x + p.y * p.y;
    // Direction from the screen centre to the source, for rotated elements. Near the centre it is
    // undefined, so a fixed one avoids dividing by almost zero.
    d = lengthSquared > 1e-5f ? d * (1.0f / std::sqrt(lengthSquared)) : Vector2f(1, 0);
    if (m_UseFog)
        b *= 1.0f - FogFactor(p.z);

    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t vertexCount = uint32_t(m_Elements.size() * 4);
    if (!vbo.AcquireChunk(kColoredTexturedChannels, vertexCount, 0, DynamicVBO::kDrawQuads, &vertices, &indices))
        return;
    FlareVertex* out = static_cast<FlareVertex*>(vertices);
    for (const FlareElement& e : m_Elements)
    {
        float cell[4];
        ImageCell(m_TextureLayout, e.m_ImageIndex, m_HalfTexel.x, m_HalfTexel.y, cell);
        const float x0 = cell[0], y0 = cell[1], x1 = cell[2], y1 = cell[3];
        // Position 0 sits on the source, 1 on the screen centre and 2 mirrored beyond it: with p.x
        // = 4, position 1.5 gives -2.
        const Vector3f c(p.x * (1 - e.m_Position), p.y * (1 - e.m_Position), p.z);
        const float zoom = e.m_Zoom ? b * 0.01f : 0.01f;
        // Scaling by depth cancels the perspective divide, so the size on screen does not depend
        // on distance. View depth is negative in front of the camera, which makes h negative and
        // puts vertex 0 at the upper right, where x1 and y0 belong.
        const float h = e.m_Size * p.z * zoom;
        // The factor 1.4 is close to the square root of 2, the length of (1, 1), so turned and
        // unturned sprites have nearly equal size.
        const Vector2f a = e.m_Rotate ? Vector2f(d.x * 1.4f * h, d.y * 1.4f * h) : Vector2f(h, h);

        ColorRGBA color = e.m_Color;
        if (e.m_UseLightColor)
        {
            color = ColorRGBA(color.r * sourceColor.r, color.g * sourceColor.g, color.b * sourceColor.b, color.a * sourceColor.a);
            if (e.m_Fade)
                color = color * b;
        }
        else
            color = color * b;
        const ColorRGBA32 packed(ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a));

        // The corners are quarter turns of a, which keeps the quad square at any angle. Cells
        // count from the top of the texture, hence 1 - y.
        out[0] = { Vector3f(c.x - a.x, c.y - a.y, c.z), packed, x1, 1 - y0 };
        out[1] = { Vector3f(c.x + a.y, c.y - a.x, c.z), packed, x0, 1 - y0 };
        out[2] = { Vector3f(c.x + a.x, c.y + a.y, c.z), packed, x0, 1 - y1 };
        out[3] = { Vector3f(c.x - a.y, c.y + a.x, c.z), packed, x1, 1 - y1 };
        out += 4;
    }
    vbo.SubmitChunk(vertexCount, 0);
    vbo.DrawChunk(channels);
}

KESTO_IMPLEMENT_OBJECT_CLASS(Flare)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Flare, nullptr, nullptr, nullptr)
