#include "tools/data-common/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "tools/data-common/ContentAssets.h"

namespace
{
    const int kEscToExitWidth = 256;
    const int kEscToExitHeight = 48;
    const uint8_t kEscToExitBackColour[4] = { 20, 20, 24, 176 };
    const int kWarningSignSize = 32;
    const uint8_t kWarningSignColour[4] = { 250, 200, 30, 255 };
    const int32_t kSoftLocalID = 10001;
    const int32_t kEscToExitBackLocalID = 10401;
    const int32_t kEscToExitTextLocalID = 10402;
    const int32_t kWarningSignLocalID = 10411;
    const int kSoftSize = 64;
    const int kEscToExitCornerRadius = 12;
    const int kEscToExitTextSize = 20;
    const char kEscToExitText[] = "Press Esc to exit";
    // Samples a pixel's side takes for the shapes' edges.
    const int kEdgeSamples = 4;

    Texture2D* MakeRGBA32(const char* name, int width, int height)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
        if (texture == nullptr)
            return nullptr;
        texture->Reset();
        texture->SetName(name);
        if (!texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0) || texture->GetRawImageData() == nullptr)
        {
            DestroySingleObject(texture);
            return nullptr;
        }
        texture->SetWrapMode(1);
        texture->SetFilterMode(1);
        return texture;
    }

    // The share of a pixel's samples inside a shape, 0 to 255 (x, y in pixels from the bottom left).
    template<class Inside>
    uint8_t Coverage(int x, int y, Inside inside)
    {
        int in = 0;
        for (int sy = 0; sy < kEdgeSamples; ++sy)
            for (int sx = 0; sx < kEdgeSamples; ++sx)
                in += inside(float(x) + (float(sx) + 0.5f) / kEdgeSamples, float(y) + (float(sy) + 0.5f) / kEdgeSamples) ? 1 : 0;
        return uint8_t((in * 255 + kEdgeSamples * kEdgeSamples / 2) / (kEdgeSamples * kEdgeSamples));
    }

    // The spot cookie's alpha at rho, the distance from its middle over its rim's (the tangent of
    // the angle off the light's axis over that of half its cone): the falloff the fixed-function
    // lights give a spot of the default 30-degree cone, full to a quarter of the angle and down to
    // nothing at half of it, so that a spot without a cookie lights a surface per pixel as the
    // fixed-function path does per vertex.
    float SoftCookieFalloff(float rho)
    {
        const float half = 15.0f / 180.0f * 3.14159265f;
        const float outer = std::cos(half), inner = std::cos(half * 0.5f);
        const float u = rho * std::tan(half);
        const float cosine = 1.0f / std::sqrt(1.0f + u * u);
        return std::clamp((cosine - outer) / (inner - outer), 0.0f, 1.0f);
    }

    Texture2D* GetBuiltinSoftCookie()
    {
        // Made once a process: the content's lights find it before the built-in file is written.
        static int32_t s_Soft = 0;
        if (Texture2D* made = static_cast<Texture2D*>(Object::FindByInstanceID(s_Soft)))
            return made;
        Texture2D* soft = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
        if (soft == nullptr)
            return nullptr;
        soft->Reset();
        soft->SetName("Soft.psd");
        if (!soft->InitTexture(kSoftSize, kSoftSize, kTexFormatAlpha8, 0, 1, 0) || soft->GetRawImageData() == nullptr)
        {
            DestroySingleObject(soft);
            return nullptr;
        }
        uint8_t* alpha = soft->GetRawImageData();
        for (int y = 0; y < kSoftSize; ++y)
            for (int x = 0; x < kSoftSize; ++x)
            {
                const float dx = (float(x) + 0.5f) / float(kSoftSize) * 2.0f - 1.0f, dy = (float(y) + 0.5f) / float(kSoftSize) * 2.0f - 1.0f;
                // The border stays empty: clamped, it is what the cookie gives outside the cone.
                const bool border = x == 0 || y == 0 || x == kSoftSize - 1 || y == kSoftSize - 1;
                alpha[y * kSoftSize + x] = border ? 0 : uint8_t(std::lround(255.0f * SoftCookieFalloff(std::sqrt(dx * dx + dy * dy))));
            }
        soft->SetWrapMode(1);
        soft->SetFilterMode(1);
        s_Soft = soft->GetInstanceID();
        return soft;
    }

    void AddEscToExitBack(std::vector<ObjectToWrite>& objects)
    {
        const int w = kEscToExitWidth, h = kEscToExitHeight;
        Texture2D* back = MakeRGBA32("EscToExit_back.png", w, h);
        if (back == nullptr)
            return;
        const float r = float(kEscToExitCornerRadius);
        auto inside = [&](float px, float py) {
            // The distance past the corner circles' centres, nothing along the straight sides.
            const float dx = std::max(0.0f, std::max(r - px, px - (float(w) - r)));
            const float dy = std::max(0.0f, std::max(r - py, py - (float(h) - r)));
            return dx * dx + dy * dy <= r * r;
        };
        uint8_t* pixels = back->GetRawImageData();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                uint8_t* p = pixels + (size_t(y) * size_t(w) + size_t(x)) * 4;
                p[0] = kEscToExitBackColour[0];
                p[1] = kEscToExitBackColour[1];
                p[2] = kEscToExitBackColour[2];
                p[3] = uint8_t((int(Coverage(x, y, inside)) * kEscToExitBackColour[3] + 127) / 255);
            }
        objects.push_back({ back, kEscToExitBackLocalID });
    }

    // The words baked with the data tool's font baker, then set along one line centred on the
    // texture: each glyph at the pen plus its offset, the pen moved by its advance and the pair's
    // kerning.
    void AddEscToExitText(std::vector<ObjectToWrite>& objects, const dynamic_array<uint8_t>& fontBytes)
    {
        dynamic_array<uint32_t> characters(kMemTempAlloc);
        for (const char* c = kEscToExitText; *c != 0; ++c)
            characters.push_back(uint32_t(static_cast<unsigned char>(*c)));
        BakedFont baked;
        std::string error;
        Texture2D* glyphs = BakeContentFont(fontBytes, "EscToExit glyphs", kEscToExitTextSize, characters, baked, error);
        if (glyphs == nullptr)
        {
            fprintf(stderr, "the built-in font %s: \"EscToExit_text.png\" is left out\n", error.c_str());
            return;
        }
        auto find = [&](uint32_t code) -> const BakedGlyph* {
            for (const BakedGlyph& g : baked.glyphs)
                if (uint32_t(g.code) == code)
                    return &g;
            return nullptr;
        };
        auto kerning = [&](uint32_t first, uint32_t second) {
            for (const BakedKerning& k : baked.kerning)
                if (uint32_t(k.first) == first && uint32_t(k.second) == second)
                    return k.amount;
            return 0;
        };
        int lineWidth = 0;
        for (size_t i = 0; i < characters.size(); ++i)
            if (const BakedGlyph* g = find(characters[i]))
                lineWidth += g->advance + (i > 0 ? kerning(characters[i - 1], characters[i]) : 0);

        const int w = kEscToExitWidth, h = kEscToExitHeight;
        Texture2D* text = MakeRGBA32("EscToExit_text.png", w, h);
        if (text == nullptr)
        {
            DestroySingleObject(glyphs);
            return;
        }
        uint8_t* pixels = text->GetRawImageData();
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
        {
            pixels[i * 4 + 0] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 255;
            pixels[i * 4 + 3] = 0;
        }
        const uint8_t* source = glyphs->GetRawImageData();
        const int sourceWidth = glyphs->GetDataWidth(), sourceHeight = glyphs->GetDataHeight();
        int pen = (w - lineWidth) / 2;
        const int lineTop = (h - baked.lineHeight) / 2;
        for (size_t i = 0; i < characters.size(); ++i)
        {
            const BakedGlyph* g = find(characters[i]);
            if (g == nullptr)
                continue;
            if (i > 0)
                pen += kerning(characters[i - 1], characters[i]);
            for (int row = 0; row < g->height; ++row)
                for (int column = 0; column < g->width; ++column)
                {
                    // Rows count from the top in the glyph table and from the bottom in the images.
                    const int tx = pen + g->offsetX + column, ty = h - 1 - (lineTop + g->offsetY + row);
                    const int sx = g->x + column, sy = sourceHeight - 1 - (g->y + row);
                    if (tx < 0 || tx >= w || ty < 0 || ty >= h || sx < 0 || sx >= sourceWidth || sy < 0 || sy >= sourceHeight)
                        continue;
                    uint8_t& a = pixels[(size_t(ty) * size_t(w) + size_t(tx)) * 4 + 3];
                    a = std::max(a, source[(size_t(sy) * size_t(sourceWidth) + size_t(sx)) * 4 + 3]);
                }
            pen += g->advance;
        }
        DestroySingleObject(glyphs);
        objects.push_back({ text, kEscToExitTextLocalID });
    }

    // A triangle standing on its base a pixel or two inside the square, the mark in its middle:
    // a bar and a dot below it.
    void AddWarningSign(std::vector<ObjectToWrite>& objects)
    {
        const int s = kWarningSignSize;
        Texture2D* sign = MakeRGBA32("WarningSign.psd", s, s);
        if (sign == nullptr)
            return;
        const float size = float(s), margin = 1.0f;
        const float left = margin, right = size - margin, bottom = 2.0f, top = size - 2.0f, middle = size * 0.5f;
        auto inTriangle = [&](float px, float py) {
            if (py < bottom || py > top)
                return false;
            const float halfWidth = (middle - left) * (top - py) / (top - bottom);
            return std::fabs(px - middle) <= halfWidth && px >= left && px <= right;
        };
        const float barHalf = size * 0.055f;
        auto inMark = [&](float px, float py) {
            const bool bar = std::fabs(px - middle) <= barHalf && py >= size * 0.36f && py <= size * 0.74f;
            const float dx = px - middle, dy = py - size * 0.22f;
            const bool dot = dx * dx + dy * dy <= barHalf * barHalf * 1.8f;
            return bar || dot;
        };
        uint8_t* pixels = sign->GetRawImageData();
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
            {
                uint8_t* p = pixels + (size_t(y) * size_t(s) + size_t(x)) * 4;
                const int shape = Coverage(x, y, inTriangle);
                const int mark = std::min(shape, int(Coverage(x, y, inMark)));
                // The mark darkens the yellow; the triangle's coverage is the alpha.
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t((int(kWarningSignColour[c]) * (255 - mark) + 127) / 255);
                p[3] = uint8_t(shape);
            }
        objects.push_back({ sign, kWarningSignLocalID });
    }
}

void AddBuiltinSoftCookie(std::vector<ObjectToWrite>& objects)
{
    if (Texture2D* soft = GetBuiltinSoftCookie())
        objects.push_back({ soft, kSoftLocalID });
}

void AddBuiltinTextures(std::vector<ObjectToWrite>& objects, const dynamic_array<uint8_t>& fontBytes)
{
    AddBuiltinSoftCookie(objects);
    AddEscToExitBack(objects);
    AddEscToExitText(objects, fontBytes);
    AddWarningSign(objects);
}
