/*
 * Provides the fixture behind the procedural tests: a tiny package, a separate cache folder for
 * each test, and helpers that create archives, textures and materials. SetUp installs the device
 * and the cache location before it starts the substance system, and TearDown undoes this in the
 * opposite direction, objects first. The UIDs used by the package and by the material's inputs
 * have to agree, because they are what links a material to its package.
 */
#include "Runtime/Shaders/Substance/ProceduralTestSupport.h"

#include <cstdlib>
#include <unistd.h>
#include "Platform/ProceduralKit/PackageWriter.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Substance/SubstanceInstall.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/FormatString.h"

// Two outputs, of which the flat one depends on the tint and the checker does not. Tests can
// therefore change one without the other.
std::vector<uint8_t> TestPackage::Build()
{
    typedef ProceduralPackageWriter::Color Color;
    ProceduralPackageWriter w;
    w.AddIntInput(kOutputSizeUID, kSubstanceInputInt2, "$outputsize", { 2, 2 }, { kCheckerUID, kFlatUID });
    w.AddIntInput(kRandomSeedUID, kSubstanceInputInt, "$randomseed", { 0 }, {});
    // The returned number is passed to AddConstant below, which makes the flat colour follow this
    // input.
    const uint32_t tint = w.AddFloatInput(kTintUID, kSubstanceInputFloat4, "tint", Color{ 0, 1, 0, 1 }, { kFlatUID });
    w.AddOutput(kCheckerUID, "checker", w.AddChecker(2, 2, Color{ kA[0], kA[1], kA[2], kA[3] }, Color{ kB[0], kB[1], kB[2], kB[3] }));
    w.AddOutput(kFlatUID, "flat", w.AddConstant(Color{ 0, 0, 0, 1 }, tint));
    return w.Write();
}

void ProceduralTest::SetUp()
{
    Thread::SetCurrentThreadAsMainThread();
    SetGfxDevice(&m_Device);
    // SetUp runs for each test, but classes live as long as the process, so registration happens
    // just the first time. Material is registered before ProceduralMaterial, which derives from
    // it.
    if (Object::FindClassInfo(ProceduralMaterial::GetClassIDStatic()) == nullptr)
    {
        RegisterClass_Object();
        Shader::RegisterClassStatic();
        Kesto::Material::RegisterClassStatic();
        Texture2D::RegisterClassStatic();
        SubstanceArchive::RegisterClassStatic();
        ProceduralMaterial::RegisterClassStatic();
        ProceduralTexture::RegisterClassStatic();
        Object::InitializeAllClasses();
    }
    static int counter = 0;
    // Process ID and counter keep apart both parallel test processes and the tests within one, so
    // that no test finds cache files of another.
    m_CacheRoot = FormatString("%sprocedural-cache-%d-%d", ::testing::TempDir().c_str(), int(getpid()), counter++).c_str();
    DeleteFileOrDirectory(EngineString(m_CacheRoot.c_str()));
    setenv("XDG_CACHE_HOME", m_CacheRoot.c_str(), 1);
    // Must precede CreateSubstanceSystem, so that the system never sees the user's real cache.
    SetCacheRootOverride(EngineString(m_CacheRoot.c_str()));
    CreateSubstanceSystem();
}

void ProceduralTest::TearDown()
{
    // Goes from the newest object to the oldest, so a material is destroyed before the outputs and
    // the archive it was made from. Looking objects up by ID passes over those that a test has
    // already destroyed.
    for (size_t i = m_Objects.size(); i-- > 0;)
        if (Object* object = Object::FindByInstanceID(m_Objects[i]))
            DestroySingleObject(object);
    m_Objects.clear();
    // Comes after the objects, so the system still exists while the materials are being destroyed.
    DestroySubstanceSystem();
    DeleteCachingManager();
    SetCacheRootOverride("");
    DeleteFileOrDirectory(EngineString(m_CacheRoot.c_str()));
    SetGfxDevice(nullptr);
}

void ProceduralTest::Destroy(Object* object)
{
    if (object != nullptr)
        DestroySingleObject(object);
}

SubstanceArchive& ProceduralTest::NewArchive(const std::vector<uint8_t>& package)
{
    SubstanceArchive* archive = static_cast<SubstanceArchive*>(
        Object::CreateByClassID(SubstanceArchive::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    archive->Reset();
    archive->SetPackageData(package.data(), package.size());
    m_Objects.push_back(archive->GetInstanceID());
    return *archive;
}

ProceduralTexture& ProceduralTest::NewTexture(uint32_t packageUID, const char* name, int format)
{
    ProceduralTexture* texture = static_cast<ProceduralTexture*>(
        Object::CreateByClassID(ProceduralTexture::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    texture->Reset();
    texture->SetName(name);
    // The same UID fills both halves, the package UID above and the output UID below. For 5 the
    // result is 5 * 2^32 + 5.
    texture->SetSubstanceTextureUID(uint64_t(packageUID) << 32 | packageUID);
    texture->SetFormat(format);
    m_Objects.push_back(texture->GetInstanceID());
    return *texture;
}

// Builds a material that matches TestPackage::Build: same input names, UIDs, types and initial
// values. An input changed in one place has to be changed in the other. With an empty texture list
// the result is a broken material, which some tests want.
ProceduralMaterial& ProceduralTest::NewMaterial(SubstanceArchive& archive, std::vector<ProceduralTexture*> textures,
    int behavior, uint32_t flags)
{
    ProceduralMaterial* material = static_cast<ProceduralMaterial*>(
        Object::CreateByClassID(ProceduralMaterial::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    material->Reset();
    material->SetName("Test Procedural");
    material->SetSubstancePackage(&archive);
    material->SetLoadingBehavior(behavior);
    material->SetFlags(flags);
    for (ProceduralTexture* texture : textures)
        material->GetTexturePPtrs().push_back(PPtr<ProceduralTexture>(texture));
    auto add = [&](const char* name, uint32_t uid, int type, std::initializer_list<float> value, std::initializer_list<uint32_t> altered) {
        // A new input for each call, so components that the value list does not name keep their
        // defaults.
        SubstanceInput input;
        input.name = name;
        input.internalIdentifier = uid;
        input.internalType = type;
        int i = 0;
        for (float v : value)
            input.value.scalar[i++] = v;
        input.alteredTexturesUID.insert(altered.begin(), altered.end());
        material->GetInputs().push_back(input);
    };
    add("$outputsize", TestPackage::kOutputSizeUID, kSubstanceInputInt2, { 2, 2 }, { TestPackage::kCheckerUID, TestPackage::kFlatUID });
    add("$randomseed", TestPackage::kRandomSeedUID, kSubstanceInputInt, { 0 }, {});
    add("tint", TestPackage::kTintUID, kSubstanceInputFloat4, { 0, 1, 0, 1 }, { TestPackage::kFlatUID });
    // Comes last because it works on the package, outputs and inputs set above. Inputs that a test
    // adds later need another call.
    material->ResolveReferences(false);
    m_Objects.push_back(material->GetInstanceID());
    return *material;
}

// Queues the material and blocks until the system is done with it, so results can be read straight
// afterwards.
void ProceduralTest::Generate(ProceduralMaterial& material)
{
    System().QueueSubstance(&material);
    System().WaitForSubstance(&material);
}
