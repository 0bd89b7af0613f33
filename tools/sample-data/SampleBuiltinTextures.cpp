/*
 * Computes a round alpha falloff pixel by pixel in a new texture's raw image and appends the
 * texture to the list, or appends nothing when the texture or its pixels cannot be made.
 */
#include "tools/sample-data/SampleBuiltinTextures.h"

#include <cmath>
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
    const int32_t kSoftLocalID = 10001;
    const int kSoftSize = 64;
}

void AddSampleBuiltinTextures(std::vector<TestObjectToWrite>& objects)
{
    Texture2D* soft = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    if (soft == nullptr)
        return;
    soft->Reset();
    soft->SetName("Soft.psd");
    if (!soft->InitTexture(kSoftSize, kSoftSize, kTexFormatAlpha8, 0, 1, 0) || soft->GetRawImageData() == nullptr)
        return;
    uint8_t* alpha = soft->GetRawImageData();
    for (int y = 0; y < kSoftSize; ++y)
        for (int x = 0; x < kSoftSize; ++x)
        {
            // Measured at pixel centres, which keeps the disc symmetric: x = 0 gives -0.984 and x
            // = 63 gives 0.984.
            const float dx = (float(x) + 0.5f) / float(kSoftSize) * 2.0f - 1.0f, dy = (float(y) + 0.5f) / float(kSoftSize) * 2.0f - 1.0f;
            // Clamped to 0 beyond the unit circle, where the corners lie. A t of 0.5 becomes 127.5
            // below and is stored as 128.
            const float t = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            // Smooth towards the rim, which stays empty so a clamped cookie ends there.
            alpha[y * kSoftSize + x] = uint8_t(std::lround(255.0f * t * t * (3.0f - 2.0f * t)));
        }
    soft->SetWrapMode(1);
    soft->SetFilterMode(1);
    objects.push_back({ soft, kSoftLocalID });
}
