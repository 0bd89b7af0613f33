// Writes the seed corpora of the fuzz targets with the engine's own writers: a few valid inputs
// per target and a few cut or damaged ones, each area's in a file of its own beside this one.
// Usage: FuzzSeedWriter <corpus folder> (the script-field target writes its own seeds, see
// tools/fuzz --seeds).
#include <cstdio>
#include <string>
#include <vector>
#include <sys/stat.h>
#include "Classes/EngineClasses.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/seeds/AnimationSeeds.h"
#include "fuzz/seeds/AnimatorControllerSeeds.h"
#include "fuzz/seeds/AnimatorSeeds.h"
#include "fuzz/seeds/AvatarSeeds.h"
#include "fuzz/seeds/BundleSeeds.h"
#include "fuzz/seeds/CacheSeeds.h"
#include "fuzz/seeds/ClothSeeds.h"
#include "fuzz/seeds/CookedMeshSeeds.h"
#include "fuzz/seeds/HTTPSeeds.h"
#include "fuzz/seeds/HostListTableSeeds.h"
#include "fuzz/seeds/LegacyParticleSeeds.h"
#include "fuzz/seeds/LightingSeeds.h"
#include "fuzz/seeds/MeshSeeds.h"
#include "fuzz/seeds/MovieSeeds.h"
#include "fuzz/seeds/NavMeshSeeds.h"
#include "fuzz/seeds/NavigationTransferSeeds.h"
#include "fuzz/seeds/NetworkSeeds.h"
#include "fuzz/seeds/OcclusionSeeds.h"
#include "fuzz/seeds/ParticleSystemSeeds.h"
#include "fuzz/seeds/PhysicsSeeds.h"
#include "fuzz/seeds/ProceduralMaterialSeeds.h"
#include "fuzz/seeds/ProceduralPackageSeeds.h"
#include "fuzz/seeds/RendererSeeds.h"
#include "fuzz/seeds/SeedWriting.h"
#include "fuzz/seeds/SerializedFileSeeds.h"
#include "fuzz/seeds/ShellSeeds.h"
#include "fuzz/seeds/StoredProductNameSeeds.h"
#include "fuzz/seeds/TerrainSeeds.h"

namespace
{
void NavMeshSeed(const char* name, const uint8_t* bytes, size_t size)
{
    Put("NavMeshBlobFuzzer", name, std::vector<uint8_t>(bytes, bytes + size));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: FuzzSeedWriter <corpus folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    SetSeedRoot(root);
    mkdir(root.c_str(), 0755);
    InstallEngineClasses();
    StartFuzzEngine();
    SerializedFileSeeds();
    StoredProductNameSeeds();
    PhysicsSeeds();
    JointSeeds();
    BundleSeeds();
    CacheSeeds();
    HTTPSeeds();
    ShellSeeds();
    MovieSeeds(root);
    ProceduralPackageSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) {
        Put("ProceduralPackageFuzzer", name, bytes);
    });
    NetworkSeeds();
    HostListTableSeeds();
    WriteNavMeshSeeds(&NavMeshSeed);
    NavigationTransferSeeds();
    TerrainSeeds();
    ProceduralMaterialSeeds(&Put);
    AnimationSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) { Put("AnimationClipFuzzer", name, bytes); });
    AnimatorControllerSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) { Put("AnimatorControllerFuzzer", name, bytes); });
    AvatarSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) { Put("AvatarFuzzer", name, bytes); });
    AnimatorSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) { Put("AnimatorFuzzer", name, bytes); });
    OcclusionSeeds([](const std::string& name, const std::vector<uint8_t>& bytes) { Put("VisibilityDataFuzzer", name, bytes); });
    LightingSeeds(&Put);
    ParticleSeeds();
    LegacyParticleSeeds();
    MeshSeeds(&Put);
    CookedMeshSeeds();
    ClothSeeds();
    SkinnedLineTrailSeeds(&Put);
    printf("seeds written to %s\n", root.c_str());
    return 0;
}
