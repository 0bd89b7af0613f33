#pragma once

// Shared set-up of the managed benchmarks: timing, the engine's managed folder, and a C#
// source compiled against the engine assembly and loaded into a started runtime.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"

inline double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Build/Data/Managed: KESTO_BUILD_DIR, else the folder above this program's.
inline std::string ManagedFolder()
{
    if (const char* build = getenv("KESTO_BUILD_DIR"))
        return std::string(build) + "/Data/Managed";
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    std::string path(self, n > 0 ? (size_t)n : 0);
    return path.substr(0, path.rfind('/')) + "/../Data/Managed";
}

// Compiles source (optimised, referencing KestoEngine.dll and the assemblies at references) into a
// library in a temporary folder named after tag, starts the runtime on the managed folder, loads
// the engine assembly, the references in their order and the library (removing the temporary
// folder), and returns the library's class of the global namespace; null, with a message, when a
// step failed.
inline MonoClass* LoadBenchClass(const char* tag, const char* source, const char* className, const std::vector<std::string>& references = {})
{
    const std::string managed = ManagedFolder();
    const char* temporary = getenv("TMPDIR");
    const std::string folder = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-" + tag + "-" + std::to_string(getpid());
    const std::string sourcePath = folder + "/" + className + ".cs";
    const std::string dll = folder + "/" + className + ".dll";
    std::string command = "mkdir -p '" + folder + "' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + sourcePath
        + "' && mcs -nologo -target:library -optimize+ -r:'" + managed + "/KestoEngine.dll'";
    for (const std::string& reference : references)
        command += " -r:'" + reference + "'";
    command += " -out:'" + dll + "' '" + sourcePath + "'";
    setenv("KESTO_BENCH_SOURCE", source, 1);
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed\n");
        return nullptr;
    }

    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(directories, directories[0]))
        return nullptr;
    MonoDomain* domain = mono_domain_get();
    if (mono_domain_assembly_open(domain, (managed + "/KestoEngine.dll").c_str()) == nullptr)
        return nullptr;
    for (const std::string& reference : references)
        if (mono_domain_assembly_open(domain, reference.c_str()) == nullptr)
        {
            fprintf(stderr, "cannot load %s\n", reference.c_str());
            return nullptr;
        }
    MonoAssembly* assembly = mono_domain_assembly_open(domain, dll.c_str());
    MonoClass* klass = assembly != nullptr ? mono_class_from_name(mono_assembly_get_image(assembly), "", className) : nullptr;
    // The loaded image no longer needs its file.
    if (system(("rm -rf '" + folder + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", folder.c_str());
    if (klass == nullptr)
        fprintf(stderr, "the benchmark class %s could not be loaded\n", className);
    return klass;
}
