// The second load of a procedural material that keeps its outputs in the download cache (read
// from the cache files) against its first, computed load (the kit generates 1024 x 1024 noise
// and the files are written), in one run, through the system's worker and its wait.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Platform/ProceduralKit/PackageWriter.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceArchive.h"
#include "Runtime/Shaders/Substance/SubstanceSystem.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace
{
    // Builds a package with one noise output, id 10. The size input holds exponents, so { 10, 10 }
    // gives 2^10 = 1024 pixels a side. The final { 10 } is the id of the output that the input
    // alters, not a size.
    std::vector<uint8_t> NoisePackage()
    {
        ProceduralPackageWriter w;
        w.AddIntInput(1, kSubstanceInputInt2, "$outputsize", { 10, 10 }, { 10 });
        w.AddOutput(10, "noise", w.AddNoise(64, { 0, 0, 0, 1 }, { 1, 1, 1, 1 }), 1);
        return w.Write();
    }

    // The cast relies on T's own class id being the one requested, so T must be registered and the
    // classes initialised first. Reset runs before the caller sets any field, so it can't
    // overwrite the caller's settings.
    template<class T>
    T* Make()
    {
        T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        object->Reset();
        return object;
    }

    // Seconds until a fresh behaviour-4 material of the archive shows its output.
    double Load(SubstanceArchive& archive)
    {
        ProceduralTexture* texture = Make<ProceduralTexture>();
        // Puts 10 into both 32-bit halves, giving 42949672970. The cast comes first because
        // shifting a 32-bit int by 32 is undefined.
        texture->SetSubstanceTextureUID(uint64_t(10) << 32 | 10);
        texture->SetFormat(ProceduralTexture::kFormatRaw);
        ProceduralMaterial* material = Make<ProceduralMaterial>();
        material->SetSubstancePackage(&archive);
        material->SetLoadingBehavior(kProceduralLoadingCache);
        // Both loads set the same hash, output id and size, so the second one asks for exactly
        // what the first one stored. A hash that differed between the calls would spoil the
        // comparison.
        material->GetHash().bytes[0] = 42;
        material->GetTexturePPtrs().push_back(PPtr<ProceduralTexture>(texture));
        SubstanceInput size;
        size.name = "$outputsize";
        size.internalType = kSubstanceInputInt2;
        size.internalIdentifier = 1;
        size.value.scalar[0] = size.value.scalar[1] = 10;
        // Repeats by hand what the package states: input 1 alters output 10.
        size.alteredTexturesUID.insert(10);
        material->GetInputs().push_back(size);
        // The texture, the archive and the inputs are all in place before the references are
        // resolved, and the material is resolved before it is queued.
        material->ResolveReferences(false);
        // The clock covers just the queueing and the wait. Creating the objects and resolving the
        // references stay outside it.
        const auto start = std::chrono::steady_clock::now();
        GetSubstanceSystem()->QueueSubstance(material);
        GetSubstanceSystem()->WaitForSubstance(material);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A missing output is reported on stderr but does not stop the run; the time is still
        // returned, and then says nothing about a finished load.
        if (!texture->HasBeenGenerated())
            fprintf(stderr, "bench_ProceduralCache: the output was not shown\n");
        // The material is destroyed before the texture it points to. As both go after each load,
        // the second load starts from new objects and can't reuse pixels left in the first ones.
        DestroySingleObject(material);
        DestroySingleObject(texture);
        return seconds;
    }
}

int main()
{
    Thread::SetCurrentThreadAsMainThread();
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    RegisterClass_Object();
    Shader::RegisterClassStatic();
    Kesto::Material::RegisterClassStatic();
    Texture2D::RegisterClassStatic();
    SubstanceArchive::RegisterClassStatic();
    ProceduralMaterial::RegisterClassStatic();
    ProceduralTexture::RegisterClassStatic();
    Object::InitializeAllClasses();
    const char* tmp = getenv("TMPDIR");
    // The process id gives each run its own directory, such as /tmp/bench-procedural-cache-1234,
    // so runs at the same time don't share cache files.
    const EngineString root = EngineString(tmp != nullptr ? tmp : "/tmp") + "/bench-procedural-cache-" +
        std::to_string(getpid()).c_str();
    // Process ids come round again, so a directory left by an earlier run may exist. It has to go,
    // or the first load could find cached files and would not be computed.
    DeleteFileOrDirectory(root);
    SetCacheRootOverride(root);
    CreateSubstanceSystem();

    SubstanceArchive* archive = Make<SubstanceArchive>();
    // The vector stays alive until main ends, so the bytes handed to the archive outlast both
    // loads.
    const std::vector<uint8_t> package = NoisePackage();
    archive->SetPackageData(package.data(), package.size());
    // The order matters: this load fills the cache that the next one reads.
    const double computed = Load(*archive);
    const double cached = Load(*archive);
    printf("behaviour-4 load of 1024 x 1024 noise: first (computed, cached) %.2f ms, second (from the cache) %.2f ms, "
        "ratio %.3f (printed, no goal)\n", computed * 1e3, cached * 1e3, cached / computed);

    DestroySingleObject(archive);
    // The system and the caching manager are torn down before the directory is deleted, so neither
    // is still there to use files in it.
    DestroySubstanceSystem();
    DeleteCachingManager();
    DeleteFileOrDirectory(root);
    SetGfxDevice(nullptr);
    return 0;
}
