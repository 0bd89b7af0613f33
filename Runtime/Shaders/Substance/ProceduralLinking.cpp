/*
 * Links the packages of several materials into one block of data and opens a single kit handle
 * that they share. PackSubstances stages each material on a common linker, where ShuffleOutputs
 * replaces its outputs with versions in the channel order the device needs. It then selects the
 * outputs, links, and looks up each input's index in the result. The linker may rename UIDs along
 * the way, and a callback records this on the material named by s_LinkingMaterial, so that pointer
 * must be set before anything is pushed. A material that fails is marked broken and dropped while
 * the others go on.
 */
#include "Runtime/Shaders/Substance/ProceduralLinking.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceArchive.h"
#include "Runtime/Shaders/Substance/SubstanceSystem.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // Read by the linker's UID callback; linking runs under the system's link lock.
    ProceduralMaterial* s_LinkingMaterial = nullptr;

    // Matches on the package's own UID and stores the new one in a separate field, so the original
    // stays available as the key for later links. Does nothing while no material is being staged.
    void OnLinkerUIDChanged(SubstanceLinkerHandle*, unsigned kind, uint32_t previousUID, uint32_t newUID)
    {
        if (s_LinkingMaterial == nullptr)
            return;
        if (kind == kSubstanceUIDChangedOutput)
        {
            for (ProceduralTexture* texture : s_LinkingMaterial->GetTextures())
                if (texture != nullptr && texture->GetPackageUID() == previousUID)
                {
                    texture->SetOutputUID(newUID);
                    return;
                }
        }
        else if (kind == kSubstanceUIDChangedInput)
        {
            for (SubstanceInput& input : s_LinkingMaterial->GetInputs())
                if (input.internalIdentifier == previousUID)
                {
                    input.linkUID = newUID;
                    return;
                }
        }
    }

    // On failure a context already made is released and cleared here, so callers simply return
    // without calling ReleaseLinker.
    bool InitLinker(SubstanceLinkerContext*& context, SubstanceLinkerHandle*& handle)
    {
        context = nullptr;
        handle = nullptr;
        if (substanceLinkerContextInit(&context, kSubstanceLinkerVersion, kSubstanceLinkerTarget) != 0)
            return false;
        substanceLinkerContextSetCallback(context, kSubstanceCallbackLinkerUIDChanged,
            reinterpret_cast<SubstanceCallbackFunction>(&OnLinkerUIDChanged));
        if (substanceLinkerHandleInit(&handle, context) != 0)
        {
            substanceLinkerContextRelease(context);
            context = nullptr;
            return false;
        }
        return true;
    }

    void ReleaseLinker(SubstanceLinkerContext* context, SubstanceLinkerHandle* handle)
    {
        // The handle was created from the context, so it goes first. Null is accepted for either.
        if (handle != nullptr)
            substanceLinkerHandleRelease(handle);
        if (context != nullptr)
            substanceLinkerContextRelease(context);
    }

    void Break(ProceduralMaterial& material, const char* message)
    {
        ErrorStringWithInstanceID(message, material.GetInstanceID());
        material.AddFlags(kProceduralFlagBroken);
    }

    void BreakAll(const std::vector<ProceduralMaterial*>& materials, const char* message)
    {
        for (ProceduralMaterial* material : materials)
            Break(*material, message);
    }

    bool IsSizeOrSeed(const SubstanceInput& input)
    {
        return input.name == "$outputsize" || input.name == "$randomseed";
    }

    // Inputs stored without their package UIDs take them from the package linked alone.
    bool FillInputIdentifiers(ProceduralMaterial& material)
    {
        SubstanceArchive* archive = material.GetArchive();
        SubstanceLinkerContext* context;
        SubstanceLinkerHandle* linker;
        if (!InitLinker(context, linker))
            return false;
        const void* data = nullptr;
        size_t size = 0;
        // Each step runs only if the one before it succeeded, so handle stays null unless the kit
        // was reached.
        bool ok = substanceLinkerHandlePushAssemblyMemory(linker, archive->GetPackageData(), archive->GetPackageSize()) == 0 &&
            substanceLinkerHandleLink(linker, &data, &size) == 0;
        SubstanceHandle* handle = nullptr;
        SubstanceSystem* system = GetSubstanceSystem();
        ok = ok && system != nullptr && substanceHandleInit(&handle, system->GetContext(), data, size, nullptr) == 0;
        if (ok)
            for (SubstanceInput& input : material.GetInputs())
            {
                SubstanceInputDesc desc;
                if (substanceHandleGetInputDesc(handle, input.internalIndex, &desc) == 0)
                    input.internalIdentifier = desc.inputId;
            }
        // The handle was opened on data produced by the linker, so it is released before the
        // linker.
        if (handle != nullptr)
            substanceHandleRelease(handle);
        ReleaseLinker(context, linker);
        return ok;
    }

    void SetEntry(SubstanceChannelEntry& entry, uint32_t uid, uint32_t channel, float a = 0.0f, float b = 0.0f)
    {
        entry.outputUID = uid;
        entry.channel = channel;
        entry.a = a;
        entry.b = b;
    }
}

unsigned GetSubstanceShuffleFormat(int deviceFormat)
{
    switch (deviceFormat)
    {
        case 12: return 17;
        case 33: return 7;
        case 34: return 11;
        default: return 0;
    }
}

// Says which output and channel feed each of the four channels of a shuffled texture. It reads the
// selection UID, so ShuffleOutputs has to set that first.
void BuildSubstanceChannelLayout(const ProceduralTexture& texture, const std::vector<ProceduralTexture*>& siblings,
    SubstanceChannelLayout& layout)
{
    memset(&layout, 0, sizeof(layout));
    const uint32_t uid = texture.GetSelectionUID();
    SubstanceChannelEntry r, g, b, a;
    switch (texture.GetLightmapFormat())
    {
        case 3:
            layout.useFloats = 1;
            SetEntry(r, uid, 1, 1.0f, 0.0f);
            // Channel 1 is repeated in red, green and blue, while alpha reads channel 0.
            g = b = r;
            SetEntry(a, uid, 0, 0.0f, 1.0f);
            break;
        case 4:
            layout.useFloats = 1;
            SetEntry(r, uid, 0, 0.0f, 1.0f);
            SetEntry(g, uid, 1, 1.0f, 0.0f);
            SetEntry(b, uid, 2, 0.0f, 1.0f);
            SetEntry(a, uid, 3, 0.0f, 1.0f);
            break;
        default:
            layout.useFloats = 0;
            SetEntry(r, uid, 0);
            SetEntry(g, uid, 1);
            SetEntry(b, uid, 2);
            // A texture of type 5 takes its alpha from channel 0 instead of channel 3.
            SetEntry(a, uid, texture.GetType() == 5 ? 0 : 3);
            // The first sibling of the requested type supplies alpha from its channel 0. If there
            // is none, the entry set above stays. Only this default case looks at the alpha
            // source.
            if (texture.GetAlphaSource() != 0)
                for (const ProceduralTexture* sibling : siblings)
                    if (sibling != nullptr && sibling->GetType() == texture.GetAlphaSource())
                    {
                        SetEntry(a, sibling->GetOutputUID(), 0);
                        break;
                    }
            break;
    }
    // Device format 5 stores alpha first, so the other three move up one place.
    if (texture.GetDeviceFormat() == 5)
    {
        layout.entries[0] = a;
        layout.entries[1] = r;
        layout.entries[2] = g;
        layout.entries[3] = b;
    }
    else
    {
        layout.entries[0] = r;
        layout.entries[1] = g;
        layout.entries[2] = b;
        layout.entries[3] = a;
    }
}

// Replaces each texture's output with a shuffled one. Stops at the first failure, when earlier
// textures already carry their new UIDs, so the caller has to give up the whole material.
bool ShuffleOutputs(SubstanceLinkerHandle* linker, const std::vector<ProceduralTexture*>& textures,
    std::vector<SubstanceInput>& inputs)
{
    for (ProceduralTexture* texture : textures)
    {
        // Keeps the UID from before the shuffle, because the output UID is overwritten below and
        // the layout still has to name the source.
        texture->SetSelectionUID(texture->GetOutputUID());
        SubstanceChannelLayout layout;
        BuildSubstanceChannelLayout(*texture, textures, layout);
        uint32_t newUID = 0;
        if (substanceLinkerHandleCreateShuffledOutput(linker, &newUID, GetSubstanceShuffleFormat(texture->GetDeviceFormat()),
                0, kSubstanceLayoutChannels, &layout) != 0)
            return false;
        texture->SetOutputUID(newUID);
        const ProceduralTexture* alphaSource = nullptr;
        if (texture->GetAlphaSource() != 0)
            for (const ProceduralTexture* sibling : textures)
                if (sibling->GetType() == texture->GetAlphaSource())
                {
                    alphaSource = sibling;
                    break;
                }
        // A texture that borrows its alpha must be recomputed whenever the source changes. If
        // texture 10 takes alpha from 11, an input that alters {11} now alters {10, 11}, and
        // ApplyInputs will request both.
        if (alphaSource != nullptr)
            for (SubstanceInput& input : inputs)
                if (input.alteredTexturesUID.count(alphaSource->GetPackageUID()) != 0)
                    input.alteredTexturesUID.insert(texture->GetPackageUID());
    }
    return true;
}

// Leaves each material either attached to the shared linked data and counted as a user, or marked
// broken. Materials that arrive broken are skipped.
void PackSubstances(const std::vector<ProceduralMaterial*>& materials)
{
    if (materials.empty())
        return;
    SubstanceLinkerContext* context;
    SubstanceLinkerHandle* linker;
    if (!InitLinker(context, linker))
    {
        BreakAll(materials, "Failed to initialize substance linker");
        return;
    }

    std::vector<ProceduralMaterial*> packed;
    for (ProceduralMaterial* material : materials)
    {
        if (material->IsBroken())
            continue;
        SubstanceArchive* archive = material->GetArchive();
        if (archive == nullptr)
        {
            Break(*material, "Failed to pack substance (no package)");
            continue;
        }
        s_LinkingMaterial = material;
        // Output UIDs go back to the package's own before the push, so a relink starts clean and
        // the callback's changes are not overwritten.
        for (ProceduralTexture* texture : material->GetTextures())
            texture->SetOutputUID(texture->GetPackageUID());
        std::vector<SubstanceInput>& inputs = material->GetInputs();
        // Only the first input is tested: a zero identifier there is taken to mean that none of
        // them are stored.
        if (!inputs.empty() && inputs[0].internalIdentifier == 0 && !FillInputIdentifiers(*material))
        {
            Break(*material, "Failed to initialize substance linker");
            continue;
        }
        // This default must be in place before the package is pushed, since the callback may
        // replace it during the push.
        for (SubstanceInput& input : inputs)
            input.linkUID = input.internalIdentifier;
        // Materials can share an archive, and the mark keeps it from being pushed twice into one
        // link.
        if (!archive->IsPushed())
        {
            if (substanceLinkerHandlePushAssemblyMemory(linker, archive->GetPackageData(), archive->GetPackageSize()) != 0)
            {
                Break(*material, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)");
                continue;
            }
            archive->SetPushed(true);
        }
        if (!ShuffleOutputs(linker, material->GetTextures(), inputs))
        {
            Break(*material, "Failed to pack substance (ShuffleOutputs)");
            continue;
        }
        // Size and seed are baked into the linked data as constants. ApplyInputs therefore skips
        // them, and the index lookup below accepts their absence.
        if ((material->GetFlags() & kProceduralFlagConstSizeAndSeed) != 0)
            for (SubstanceInput& input : inputs)
                if (IsSizeOrSeed(input))
                {
                    const int32_t value[4] = { SubstanceFloatToInt(input.value.scalar[0]), SubstanceFloatToInt(input.value.scalar[1]),
                        SubstanceFloatToInt(input.value.scalar[2]), SubstanceFloatToInt(input.value.scalar[3]) };
                    if (substanceLinkerHandleConstifyInput(linker, input.linkUID, value) != 0)
                        break;
                }
        packed.push_back(material);
    }
    // Reset once after the loop, which also covers materials dropped by an early continue. Later
    // linker callbacks then change nothing.
    s_LinkingMaterial = nullptr;

    if (!packed.empty())
    {
        if (substanceLinkerHandleSelectOutputs(linker, kSubstanceSelectClear, 0) != 0)
        {
            BreakAll(packed, "Failed to pack substances (substanceLinkerHandleSelectOutputs)");
            packed.clear();
        }
        // Runs from the end so that erasing an entry doesn't shift those still to be visited:
        // after removing index 1 of three, index 0 is next.
        for (size_t i = packed.size(); i-- > 0;)
        {
            ProceduralMaterial* material = packed[i];
            for (ProceduralTexture* texture : material->GetTextures())
                if (substanceLinkerHandleSelectOutputs(linker, kSubstanceSelectAdd, texture->GetSelectionUID()) != 0)
                {
                    Break(*material, "Failed to pack substance (Substance_Linker_Select_Select)");
                    packed.erase(packed.begin() + ptrdiff_t(i));
                    break;
                }
        }
    }

    // The marks belong to this link only. Each way out after staging clears them, or the next link
    // would skip those packages.
    auto clearMarks = [&]() {
        for (ProceduralMaterial* material : materials)
            if (SubstanceArchive* archive = material->GetArchive())
                archive->SetPushed(false);
    };
    if (packed.empty())
    {
        clearMarks();
        ReleaseLinker(context, linker);
        return;
    }

    SubstanceLinkedData* linked = static_cast<SubstanceLinkedData*>(
        KESTO_MALLOC_ALIGNED(kMemSubstance, sizeof(SubstanceLinkedData), 32));
    if (linked == nullptr)
    {
        BreakAll(packed, "Could not allocate memory for Substance data (PackSubstances)");
        clearMarks();
        ReleaseLinker(context, linker);
        return;
    }
    // The allocation is raw memory, so the object is constructed in place before its fields, such
    // as the user count, are relied on.
    new (linked) SubstanceLinkedData();

    ProceduralMaterial& first = *packed[0];
    const bool single = packed.size() == 1;
    // The archive stores linked data under a prototype name, which can describe just one material,
    // so a pack of several never uses that store.
    const bool archiveOwned = single && (first.GetFlags() & kProceduralFlagArchiveOwnsLink) != 0;
    size_t kitSize = 0;
    bool ownsData = false;
    bool failed = false;
    // Data already held by the archive saves the link step. It stays the archive's property, so
    // ownsData remains false.
    if (archiveOwned && first.GetArchive()->HasLinkedData(first.GetPrototypeName()))
        linked->data = first.GetArchive()->GetLinkedData(first.GetPrototypeName());
    else
    {
        const void* data = nullptr;
        size_t size = 0;
        if (substanceLinkerHandleLink(linker, &data, &size) != 0)
        {
            BreakAll(packed, "Failed to pack substances (substanceLinkerHandleLink)");
            failed = true;
        }
        else if (archiveOwned && first.GetArchive()->SaveLinkedData(first.GetPrototypeName(),
                     static_cast<const uint8_t*>(data), size))
            linked->data = first.GetArchive()->GetLinkedData(first.GetPrototypeName());
        else
        {
            // A failed save is not fatal: the material falls through to a private copy of the
            // data.
            if (archiveOwned)
                WarningString(FormatString("Failed to save SBSBIN data for material %s", first.GetName()).c_str());
            // The linked bytes come from the linker, which is released below, so they are copied
            // first. An empty result still asks for one byte, so that null can only mean failure.
            uint8_t* copy = static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemSubstance, size == 0 ? 1 : size, 32));
            if (copy == nullptr)
            {
                BreakAll(packed, "Could not allocate memory for Substance linked data");
                failed = true;
            }
            else
            {
                memcpy(copy, data, size);
                linked->data = copy;
                kitSize = size;
                ownsData = true;
            }
        }
    }
    clearMarks();
    // Must wait until the data has been copied or saved, since the pointer from the link step may
    // not outlive the linker.
    ReleaseLinker(context, linker);

    SubstanceSystem* system = GetSubstanceSystem();
    if (!failed && (system == nullptr ||
                       substanceHandleInit(&linked->handle, system->GetContext(), linked->data, kitSize, nullptr) != 0))
    {
        ErrorStringWithInstanceID("Failed to pack substances (substanceHandleInit)", first.GetInstanceID());
        // The error is logged once, for the first material, and the others are only flagged.
        for (ProceduralMaterial* material : packed)
            material->AddFlags(kProceduralFlagBroken);
        linked->handle = nullptr;
        failed = true;
    }

    if (!failed)
        for (ProceduralMaterial* material : packed)
        {
            bool complete = true;
            for (SubstanceInput& input : material->GetInputs())
            {
                input.internalIndex = uint32_t(-1);
                SubstanceInputDesc desc;
                // Counts up until the kit reports no more inputs. With linked input ids 7, 9 and
                // 12, a linkUID of 9 gives index 1.
                for (unsigned index = 0; substanceHandleGetInputDesc(linked->handle, index, &desc) == 0; ++index)
                    if (desc.inputId == input.linkUID)
                    {
                        input.internalIndex = index;
                        break;
                    }
                // Inputs made constant may be missing from the linked data. Any other missing
                // input means its values could never be pushed, so the material is rejected.
                if (input.internalIndex == uint32_t(-1) &&
                    !((material->GetFlags() & kProceduralFlagConstSizeAndSeed) != 0 && IsSizeOrSeed(input)))
                    complete = false;
            }
            if (!complete)
            {
                Break(*material, "Failed to pack substances (SubstanceInputDesc)");
                continue;
            }
            material->SetLinkedData(linked);
            // One count per attached material. A rejected one is not counted and does not affect
            // the others in the pack.
            linked->userCount += 1;
        }

    // No material took the data, because an earlier step failed or each one was rejected, so it is
    // freed here. The handle goes before the bytes it was opened on, and bytes held by the archive
    // are left alone.
    if (linked->userCount == 0)
    {
        if (linked->handle != nullptr)
            substanceHandleRelease(linked->handle);
        if (ownsData)
            KESTO_FREE(kMemSubstance, const_cast<uint8_t*>(linked->data));
        KESTO_FREE(kMemSubstance, linked);
    }
}
