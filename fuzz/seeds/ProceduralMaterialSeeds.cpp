#include "fuzz/seeds/ProceduralMaterialSeeds.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceArchive.h"
#include "fuzz/seeds/ProceduralPackageSeeds.h"

namespace
{
    std::vector<uint8_t> Stored(Object& object, uint8_t kind)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        object.VirtualTransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();
        std::vector<uint8_t> seed(1, kind);
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        return seed;
    }

    template<class T>
    T* Make()
    {
        T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        object->Reset();
        return object;
    }

    void (*s_Put)(const char*, const std::string&, const std::vector<uint8_t>&) = nullptr;
    std::vector<uint8_t> s_Package;
}

void ProceduralMaterialSeeds(void (*put)(const char* target, const std::string& name, const std::vector<uint8_t>& bytes))
{
    s_Put = put;
    ProceduralPackageSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) {
        if (s_Package.empty())
            s_Package = bytes;
    });
    SubstanceArchive* archive = Make<SubstanceArchive>();
    archive->SetName("archive");
    archive->SetPackageData(s_Package.data(), s_Package.size());
    put("ProceduralAssetFuzzer", "archive", Stored(*archive, 0));

    ProceduralTexture* texture = Make<ProceduralTexture>();
    texture->SetName("checker");
    texture->SetSubstanceTextureUID(uint64_t(10) << 32 | 10);
    texture->SetFormat(ProceduralTexture::kFormatRaw);
    const uint8_t pixels[16] = { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9 };
    TextureParameters parameters;
    parameters.width = parameters.height = 2;
    parameters.mipLevels = 1;
    parameters.textureFormat = 4;
    texture->SetBakedData(pixels, sizeof(pixels), parameters);
    const std::vector<uint8_t> storedTexture = Stored(*texture, 2);
    put("ProceduralAssetFuzzer", "texture", storedTexture);
    put("ProceduralAssetFuzzer", "texture-cut", std::vector<uint8_t>(storedTexture.begin(), storedTexture.end() - 20));

    ProceduralMaterial* material = Make<ProceduralMaterial>();
    material->SetName("material");
    material->SetSubstancePackage(archive);
    material->GetTexturePPtrs().push_back(PPtr<ProceduralTexture>(texture));
    SubstanceInput size;
    size.name = "$outputsize";
    size.internalType = kSubstanceInputInt2;
    size.internalIdentifier = 1;
    size.value.scalar[0] = size.value.scalar[1] = 4;
    size.alteredTexturesUID.insert(10);
    SubstanceInput choice;
    choice.name = "choice";
    choice.type = kSubstanceKindEnum;
    choice.internalType = kSubstanceInputInt;
    choice.enumValues = { { 1, "one" }, { 2, "two" } };
    choice.flags |= kSubstanceInputClamp;
    material->GetInputs() = { size, choice };
    material->GetHash().bytes[0] = 1;
    const std::vector<uint8_t> storedMaterial = Stored(*material, 1);
    put("ProceduralAssetFuzzer", "material", storedMaterial);
    put("ProceduralAssetFuzzer", "material-cut", std::vector<uint8_t>(storedMaterial.begin(), storedMaterial.begin() + storedMaterial.size() / 2));
    const std::string preset = material->GetPresetString().c_str();
    put("ProceduralPresetFuzzer", "preset", std::vector<uint8_t>(preset.begin(), preset.end()));
    put("ProceduralPresetFuzzer", "preset-cut", std::vector<uint8_t>(preset.begin(), preset.begin() + preset.size() / 2));

    // A 4 x 4 RGBA8 output with its three levels and one more, as the material writes it.
    std::vector<uint8_t> cache = { 0, 0, 0, 0, 4, 0, 4, 0, 0, 0, 0, 0, 88, 0, 0, 0 };
    cache.resize(16 + 88, 128);
    put("ProceduralCacheFuzzer", "rgba", cache);
    std::vector<uint8_t> huge = cache;
    huge[12] = 0xff;
    huge[13] = 0xff;
    huge[14] = 0xff;
    put("ProceduralCacheFuzzer", "count-past-file", huge);
    put("ProceduralCacheFuzzer", "cut", std::vector<uint8_t>(cache.begin(), cache.begin() + 40));
    DestroySingleObject(material);
    DestroySingleObject(texture);
    DestroySingleObject(archive);
}
