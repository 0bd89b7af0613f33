// max_len: 4096
// The stored data of a script behaviour: its base fields, then the script's fields of every
// kind (plain values, strings, enums, math records, nested records, arrays and lists, object
// references, curves, gradients and styles), read into a live script instance on the embedded
// runtime as a serialized file is loaded. The input is the behaviour's data; the file around it
// also holds the script record it names (local ID 1).
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

// The runtime's thread-stack copy trips the memcpy interceptor; its own leaks are not ours. The
// runtime lives until the process ends (it cannot be started twice), so what it holds at exit
// is not checked; each input is still checked for leaks.
extern "C" const char* __asan_default_options() { return "replace_intrin=0:leak_check_at_exit=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libmonosgen-2.0.so\n"; }

namespace
{
const int kScriptClassID = 115;
const int kBehaviourClassID = 114;
TestSerializedFile s_File;

bool StartScripts()
{
    const std::string managed = std::string(KESTO_FUZZ_BUILD_DIR) + "/Data/Managed";
    const std::string project = FuzzTempFolder() + "/Scripts";
    const std::string links = project + "/Managed";
    CreateDirectoryRecursive(EngineString(links.c_str()));
    symlink((managed + "/KestoEngine.dll").c_str(), (links + "/KestoEngine.dll").c_str());
    symlink((std::string(KESTO_FUZZ_BUILD_DIR) + "/fuzz-managed/FuzzScripts.dll").c_str(), (links + "/FuzzScripts.dll").c_str());
    setenv("MONO_CRASH_NOFILE", "1", 1);
    setenv("MONO_DEBUG", "no-gdb-backtrace", 1);
    dynamic_array<EngineString> folders;
    folders.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(folders, folders[0]))
        return false;
    StartFuzzEngine(true);
    SetApplicationFolder(EngineString(project.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    manager->GetAssemblyNames().push_back("KestoEngine.dll");
    manager->GetAssemblyNames().push_back("KestoEditorPlaceholder.dll");
    manager->GetAssemblyNames().push_back("FuzzScripts.dll");
    SetManagerByIndex(kMonoManager, manager);
    return manager->ReloadAssembly(manager->GetAvailableAssemblies()) == MonoManager::kReloadSucceeded;
}

// The script record and a behaviour of it with every field filled, written by the engine.
bool MakeFile(const char* seedFolder)
{
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(kScriptClassID, 0, kMemBaseObject, kRegisterNow));
    script->SetNames("FuzzFields", "", "FuzzScripts.dll");
    script->AwakeAfterLoad(4);
    if (script->GetClass() == nullptr)
        return false;
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(kBehaviourClassID, 0, kMemBaseObject, kRegisterNow));
    behaviour->Reset();
    behaviour->SetScript(PPtr<MonoScript>(script));
    behaviour->AwakeAfterLoad(4);
    s_File = MakeTestSerializedFileFromObjects(GetPersistentManager(), "fuzzscripts.assets", { { script, 1 }, { behaviour, 2 } });
    if (seedFolder != nullptr)
    {
        WriteTestBytesToFile(std::string(seedFolder) + "/empty-fields", s_File.objects[1].data);
        MonoObject* exception = nullptr;
        mono_runtime_invoke(mono_class_get_method_from_name(script->GetClass(), "Fill", 0), behaviour->GetInstance(), nullptr, &exception);
        TestSerializedFile filled = MakeTestSerializedFileFromObjects(GetPersistentManager(), "fuzzscripts.assets", { { script, 1 }, { behaviour, 2 } });
        const std::vector<uint8_t>& data = filled.objects[1].data;
        WriteTestBytesToFile(std::string(seedFolder) + "/filled-fields", data);
        WriteTestBytesToFile(std::string(seedFolder) + "/filled-fields-cut", std::vector<uint8_t>(data.begin(), data.begin() + data.size() / 2));
        std::vector<uint8_t> damaged = data;
        for (size_t i = 40; i + 4 <= damaged.size(); i += 37)
            damaged[i] = 0xFF;
        WriteTestBytesToFile(std::string(seedFolder) + "/filled-fields-damaged", damaged);
    }
    GetPersistentManager().RemoveObjectsFromPath("fuzzscripts.assets");
    DestroySingleObject(behaviour);
    DestroySingleObject(script);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // KESTO_FUZZ_WRITE_SEEDS=folder writes the seed corpus and ends.
    const char* seeds = getenv("KESTO_FUZZ_WRITE_SEEDS");
    if (!StartScripts() || !MakeFile(seeds))
    {
        fprintf(stderr, "ScriptFieldsFuzzer: the fuzz script could not be loaded\n");
        exit(1);
    }
    // Native parts of managed objects are freed by the collector's finalizers, which an exit
    // skips; the leak check cannot see the managed heap that holds them.
    if (seeds != nullptr)
        _exit(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const EngineString path("fuzzscripts.assets");
    s_File.objects[1].data.assign(data, data + size);
    const std::vector<uint8_t> bytes = BuildTestSerializedFile(s_File);
    FuzzMemoryBlocks blocks(bytes.data(), bytes.size());
    PersistentManager& manager = GetPersistentManager();
    if (!manager.LoadStreamFromMemory(path, blocks.Get(), 0, bytes.size()))
        return 0;
    PPtr<Object>::FromInstanceID(manager.GetInstanceIDForPath(path, 2)).Get();
    UnloadFuzzStream(path);
    return 0;
}
