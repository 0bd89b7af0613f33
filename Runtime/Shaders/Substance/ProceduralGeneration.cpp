/*
 * Computes a material's textures through the kit and supplies the images the kit asks for while it
 * works. StartComputation tries the cache first, then pushes inputs and outputs twice, once as
 * values and once as hints, before it starts the kit and saves what was computed. The two passes
 * share a set of altered package UIDs: changed inputs add to it, and the outputs pushed are those
 * in it that the cache did not supply. ApplyTextureInput answers an image request by converting
 * the bound texture into a buffer kept in the material's input record, which is reused while size
 * and format stay the same.
 */
#include <cstring>
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceSystem.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

// Gives false when there is no system or handle, or when no output needs computing. A broken
// material and one served wholly by the cache give true without starting the kit.
bool ProceduralMaterial::StartComputation(SubstanceResults& results)
{
    if (IsBroken())
        return true;
    SubstanceSystem* system = GetSubstanceSystem();
    SubstanceHandle* handle = GetKitHandle();
    if (system == nullptr || handle == nullptr)
        return false;
    system->RaiseBudgetForCurrent();
    // Holds the package UIDs of outputs the cache supplied. A partial hit fills it and goes on, so
    // that only the others are computed.
    std::set<uint32_t> cached;
    if (LoadFromCache(cached))
        return true;
    bool changed = false;
    std::set<uint32_t> altered;
    // The value pass must come before the hint pass, because the hint pass clears the changed and
    // reapply flags that the value pass tests.
    ApplyInputs(changed, false, altered);
    ApplyOutputs(changed, false, altered, cached);
    ApplyInputs(changed, true, altered);
    ApplyOutputs(changed, true, altered, cached);
    if (!changed)
    {
        // The value pass may have pushed inputs before the outputs came up empty, so the handle is
        // flushed on this path too.
        substanceHandleFlush(handle);
        return false;
    }
    if (substanceHandleStart(handle, 0) != 0)
        ErrorStringWithInstanceID("Failed to start substance computation", GetInstanceID());
    substanceHandleFlush(handle);
    SaveToCache(results, cached);
    return true;
}

// With hints false, pushes the values of changed inputs and collects the textures they alter. With
// hints true, announces changed and cached inputs without a value and clears the one-time flags.
// It only ever raises changed; ApplyOutputs may lower it again when no output is left to compute.
void ProceduralMaterial::ApplyInputs(bool& changed, bool hints, std::set<uint32_t>& altered)
{
    SubstanceHandle* handle = GetKitHandle();
    size_t imageIndex = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        const bool image = input.internalType == kSubstanceInputImage;
        // The index counts image inputs alone and advances before any skip, so it stays in step
        // with m_TextureInputs. For inputs float, image, float, image, the last one gets index 1.
        const size_t thisImage = imageIndex;
        if (image)
            ++imageIndex;
        // These two inputs were made constant when the material was linked, so there is nothing to
        // push for them.
        if ((m_Flags & kProceduralFlagConstSizeAndSeed) != 0 &&
            (input.name == "$outputsize" || input.name == "$randomseed"))
            continue;
        if (hints)
        {
            // The cached flag is not cleared here, so such an input is hinted on each run, whereas
            // a changed one is hinted once.
            if ((input.flags & (kSubstanceInputChanged | kSubstanceInputCached)) != 0)
            {
                if ((input.flags & kSubstanceInputNoHint) == 0 &&
                    substanceHandlePushInput(handle, kSubstancePushHint, input.internalIndex, input.internalType, nullptr) != 0)
                    ErrorStringWithInstanceID("Failed to apply substance input as hint", GetInstanceID());
                changed = true;
                input.flags &= ~uint32_t(kSubstanceInputChanged);
            }
            if ((input.flags & kSubstanceInputReapply) != 0)
            {
                changed = true;
                input.flags &= ~uint32_t(kSubstanceInputReapply);
            }
            continue;
        }
        if ((input.flags & (kSubstanceInputChanged | kSubstanceInputReapply)) == 0)
            continue;
        int result = 0;
        const int type = input.internalType;
        if (type >= 0 && type <= 3)
            result = substanceHandlePushInput(handle, 0, input.internalIndex, unsigned(type), input.value.scalar);
        else if (IsSubstanceIntegerType(type))
        {
            // The stored values are floats, so integer inputs need a converted copy. All four are
            // converted whatever the component count of the type.
            const int32_t values[4] = { SubstanceFloatToInt(input.value.scalar[0]), SubstanceFloatToInt(input.value.scalar[1]),
                SubstanceFloatToInt(input.value.scalar[2]), SubstanceFloatToInt(input.value.scalar[3]) };
            result = substanceHandlePushInput(handle, 0, input.internalIndex, unsigned(type), values);
        }
        else if (image)
        {
            // Skipping the input here also keeps its textures out of the altered set, so it alone
            // causes no recomputation.
            if (thisImage >= m_TextureInputs.size())
            {
                ErrorStringWithInstanceID("failed to apply substance input image", GetInstanceID());
                continue;
            }
            // The kit gets the address of the record's own image, which ApplyTextureInput later
            // fills, so the record must stay in place.
            result = substanceHandlePushInput(handle, 0, input.internalIndex, unsigned(type),
                &m_TextureInputs[thisImage]->kitImage);
        }
        else
        {
            ErrorStringWithInstanceID("unsupported substance input type", GetInstanceID());
            continue;
        }
        if (result != 0)
            ErrorStringWithInstanceID("Failed to apply substance input", GetInstanceID());
        // Runs even when the push was reported as failed, so the dependent textures are still
        // requested.
        altered.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
    }
}

// Pushes the outputs that are altered and not cached. The sets hold package UIDs, while the kit is
// given output UIDs, which linking may have changed. With altered {10, 11} and cached {11}, only
// the texture with package UID 10 is pushed.
void ProceduralMaterial::ApplyOutputs(bool& changed, bool hints, std::set<uint32_t>& altered,
    const std::set<uint32_t>& cached)
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
        return;
    // A texture with no data yet needs computing even if no input changed. One check is enough, as
    // the altered set carries over into the hint pass.
    if (!hints)
        for (ProceduralTexture* texture : m_TexturePointers)
            if (texture != nullptr && texture->GetDataWidth() == 0)
            {
                altered.insert(texture->GetPackageUID());
                changed = true;
            }
    // Rebuilt in both passes, so the map never keeps textures of an earlier material or run.
    system->GetOutputMap().clear();
    std::vector<uint32_t> outputs;
    for (ProceduralTexture* texture : m_TexturePointers)
        if (texture != nullptr && altered.count(texture->GetPackageUID()) != 0 && cached.count(texture->GetPackageUID()) == 0)
        {
            system->GetOutputMap()[texture->GetOutputUID()] = texture;
            outputs.push_back(texture->GetOutputUID());
        }
    if (outputs.empty())
    {
        // Clearing the set makes the hint pass find no outputs either. That pass then resets
        // changed again after the input hints may have raised it, and StartComputation stops.
        altered.clear();
        changed = false;
        return;
    }
    const unsigned flags = hints ? (kSubstanceOutputsByUID | kSubstancePushHint) : kSubstanceOutputsByUID;
    if (substanceHandlePushOutputs(GetKitHandle(), flags, outputs.data(), unsigned(outputs.size()), nullptr) != 0)
        ErrorStringWithInstanceID("Failed to apply substance texture outputs", GetInstanceID());
}

// Pairs a kit pixel format with the 8 bit engine format used to extract the image. Formats 16 and
// 24 share engine formats with 0 and 8, and wide tells the caller to expand them to 16 bits per
// channel. On false, engineFormat is left untouched.
bool MapSubstanceInputFormat(int kitFormat, int& engineFormat, bool& wide)
{
    wide = false;
    switch (kitFormat)
    {
        case 0: engineFormat = 4; return true;
        case 1: engineFormat = 10; return true;
        case 8: engineFormat = 3; return true;
        case 9: engineFormat = 11; return true;
        case 12: engineFormat = 1; return true;
        case 16: engineFormat = 4; wide = true; return true;
        case 17: engineFormat = 12; return true;
        case 24: engineFormat = 3; wide = true; return true;
        default: return false;
    }
}

// Fills the material's record for one image input and hands its texture part back in the request.
// The early error returns leave the request as it came.
void ApplyTextureInput(ProceduralMaterial& material, unsigned inputIndex, SubstanceTextureInput& request)
{
    size_t imageIndex = 0;
    const SubstanceInput* found = nullptr;
    for (const SubstanceInput& input : material.GetInputs())
    {
        if (input.internalIndex == inputIndex && input.internalType == kSubstanceInputImage)
        {
            found = &input;
            break;
        }
        // Counts the image inputs ahead of the match, in the same order as ApplyInputs, so both
        // reach the same record.
        if (input.internalType == kSubstanceInputImage)
            ++imageIndex;
    }
    std::vector<SubstanceTextureInputRecord*>& records = material.GetTextureInputs();
    if (found == nullptr || imageIndex >= records.size())
    {
        ErrorStringWithInstanceID("Failed to push Substance texture input", material.GetInstanceID());
        return;
    }
    int engineFormat = 0;
    bool wide = false;
    if (!MapSubstanceInputFormat(request.requestFormat, engineFormat, wide))
    {
        ErrorStringWithInstanceID("Failed to push Substance texture input : unsupported format", material.GetInstanceID());
        return;
    }
    SubstanceTextureInputRecord& record = *records[imageIndex];
    const int width = int(request.requestWidth);
    const int height = int(request.requestHeight);
    // Used only for wide formats, both to size the buffer and to step through the source pixels.
    const int channels = request.requestFormat == kSubstancePixelRGB16 ? 3 : 4;
    SubstanceTextureInput& kit = record.kitImage;
    // The kit may hand back the pushed record itself: compare its texture part with the request.
    if (kit.texture.level0Width != request.requestWidth || kit.texture.level0Height != request.requestHeight ||
        kit.texture.pixelFormat != request.requestFormat || kit.texture.buffer == nullptr)
    {
        kit = request;
        kit.texture.level0Width = uint16_t(width);
        kit.texture.level0Height = uint16_t(height);
        kit.texture.pixelFormat = request.requestFormat;
        kit.texture.channelsOrder = 0;
        kit.texture.mipmapCount = request.requestMipmapCount;
        // The image is resized before its data pointer is taken below, since resizing may move the
        // pixels.
        record.image.Reformat(width, height, engineFormat);
        // The old buffer is sized for the previous request. It is cleared even when the new format
        // is not wide, so no stale pointer remains.
        if (record.wideBuffer != nullptr)
            KESTO_FREE(kMemSubstance, record.wideBuffer);
        record.wideBuffer = nullptr;
        if (wide)
        {
            // Two bytes per channel with no row padding: 4 x 4 pixels of 4 channels take 128
            // bytes.
            record.wideBuffer = static_cast<uint8_t*>(
                KESTO_MALLOC_ALIGNED(kMemSubstance, size_t(width) * size_t(height) * size_t(channels) * 2, 16));
            if (record.wideBuffer == nullptr)
            {
                ErrorString("Could not allocate memory for textureInput.buffer (ApplyTextureInput)");
                // A null buffer fails the reuse check above, so the next request tries the
                // allocation again.
                kit.texture.buffer = nullptr;
                return;
            }
            kit.texture.buffer = record.wideBuffer;
        }
        else
            kit.texture.buffer = record.image.GetImageData();
    }
    // The worker never loads: a texture that is not in memory counts as none.
    Object* bound = Object::FindByInstanceID(record.texture.GetInstanceID());
    Texture2D* texture = bound != nullptr && bound->IsDerivedFrom(Texture2D::GetClassIDStatic()) ? static_cast<Texture2D*>(bound) : nullptr;
    // An unbound input reads as opaque white and a failed extraction as opaque red. Neither fill
    // needs the vertical flip that an extracted image gets.
    if (texture == nullptr)
        record.image.ClearImage(ColorRGBA32(255, 255, 255, 255));
    else if (texture->ExtractImage(record.image))
        record.image.FlipImageY();
    else
    {
        ErrorStringWithInstanceID("Incorrect ProceduralMaterial input", material.GetInstanceID());
        if (texture->GetRawImageData() != nullptr)
            ErrorStringWithInstanceID("ProceduralMaterial: Texture input is compressed in undecompressable format, you should switch it to RAW, then reimport the material", texture->GetInstanceID());
        else
            ErrorStringWithInstanceID("ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport", texture->GetInstanceID());
        record.image.ClearImage(ColorRGBA32(255, 0, 0, 255));
    }
    if (wide && record.wideBuffer != nullptr && record.image.GetImageData() != nullptr)
    {
        uint16_t* out = reinterpret_cast<uint16_t*>(record.wideBuffer);
        const int pixelBytes = channels;
        for (int y = 0; y < height; ++y)
        {
            // The source goes through GetRowPtr because its rows may be padded, while the output
            // is written without gaps.
            const uint8_t* row = record.image.GetRowPtr(y);
            // Multiplying by 257 spreads 8 bits over the full 16 bit range: 0 stays 0, 128 becomes
            // 32896 and 255 becomes 65535.
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < channels; ++c)
                    *out++ = uint16_t(row[x * pixelBytes + c] * 257);
        }
    }
    // Only the texture part goes back. Its buffer still belongs to the record, so the receiver
    // must not free it.
    request.texture = kit.texture;
}
