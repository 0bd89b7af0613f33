/*
 * Hands the linked ahead-of-time modules to the runtime and reports the assemblies that have none.
 * The linked table is stored first, single assemblies are then registered by name, and a last pass
 * registers the rest and compares the managed folder with the names registered so far. That list
 * of names prevents a second registration and also drives the comparison. The log handler is
 * independent of this and turns runtime messages into console lines. The shared state is plain
 * statics without a lock.
 */
#include "Runtime/Mono/MonoAOTModules.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <unistd.h>
#include <mono/utils/mono-logger.h>
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The table is not copied, so the caller's array has to stay in place as long as modules are
// looked up.
const LinkedAOTModule* s_Modules = nullptr;
size_t s_ModuleCount = 0;
bool s_RegistrationAsked = false;
dynamic_array<EngineString> s_Registered(kMemMono);
// The user asked for the runtime's own log (MONO_LOG_LEVEL): every message it lets through
// goes to the console.
bool s_ForwardEverything = false;

bool IsRegistered(const char* assemblyName)
{
    for (const EngineString& name : s_Registered)
    {
        if (name == assemblyName)
            return true;
    }
    return false;
}

const LinkedAOTModule* FindLinked(const char* assemblyName)
{
    for (size_t i = 0; i < s_ModuleCount; i++)
    {
        if (strcmp(s_Modules[i].assemblyName, assemblyName) == 0)
            return &s_Modules[i];
    }
    return nullptr;
}

bool EndsWith(const EngineString& text, const char* suffix)
{
    size_t length = strlen(suffix);
    // The length is compared first because the subtraction is unsigned: for "a" and ".dll" it
    // would wrap around instead of giving -3.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// The assembly names (file names without ".dll") of the folder, sorted.
dynamic_array<EngineString> AssembliesInFolder(const EngineString& folder)
{
    dynamic_array<EngineString> names(kMemTempAlloc);
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return names;
    while (dirent* entry = readdir(directory))
    {
        EngineString name(entry->d_name);
        // "Game.dll" gives "Game"; "Game.dll.so" ends differently and is passed over.
        if (EndsWith(name, ".dll"))
            names.push_back(name.substr(0, name.size() - 4));
    }
    closedir(directory);
    // readdir promises no order; sorting keeps the message about missing modules the same from run
    // to run.
    std::sort(names.begin(), names.end());
    return names;
}

void RuntimeLog(const char* domain, const char* level, const char* message, mono_bool fatal, void*)
{
    if (message == nullptr)
        return;
    const bool important = level != nullptr && (strcmp(level, "error") == 0 || strcmp(level, "critical") == 0 || strcmp(level, "warning") == 0);
    static const char kUnusable[] = "AOT: module ";
    const char* unusable = strstr(message, " is unusable");
    // Both the prefix and " is unusable" must be present. From "AOT: module Game is unusable: too
    // old." the name becomes "Game" and the reason "too old", without the colon, the space and the
    // final dot.
    if (strncmp(message, kUnusable, sizeof(kUnusable) - 1) == 0 && unusable != nullptr)
    {
        // "AOT: module X is unusable: reason."
        EngineString name(message + sizeof(kUnusable) - 1, unusable - (message + sizeof(kUnusable) - 1));
        const char* reason = unusable + strlen(" is unusable");
        if (*reason == ':')
            reason++;
        while (*reason == ' ')
            reason++;
        EngineString why(reason);
        while (!why.empty() && (why.back() == '.' || why.back() == '\n'))
            why.pop_back();
        PrintConsole("The ahead-of-time module of %s cannot be used (%s): its code is compiled at run time\n", name.c_str(), why.c_str());
    }
    else if (important || s_ForwardEverything || fatal)
    {
        PrintConsole("%s: %s\n", domain != nullptr && domain[0] != 0 ? domain : "Mono", message);
    }
    // Reached after either kind of message, so a fatal one is printed before the process ends.
    if (fatal)
        abort();
}
}

void SetLinkedAOTModules(const LinkedAOTModule* modules, size_t count)
{
    s_Modules = modules;
    s_ModuleCount = count;
}

size_t GetLinkedAOTModuleCount() { return s_ModuleCount; }

bool RegisterAOTModuleOfAssembly(const char* assemblyName)
{
    // Set before the checks: even a request for null or for an assembly without a module turns on
    // the final pass in RegisterRemainingAOTModules.
    s_RegistrationAsked = true;
    if (assemblyName == nullptr)
        return false;
    if (IsRegistered(assemblyName))
        return true;
    const LinkedAOTModule* module = FindLinked(assemblyName);
    // The record may be absent or may hold a null pointer; both count as no linked module, and
    // nothing is recorded for the name.
    if (module == nullptr || module->info == nullptr || *module->info == nullptr)
        return false;
    mono_aot_register_module(static_cast<void**>(*module->info));
    s_Registered.push_back(EngineString(assemblyName));
    return true;
}

void RegisterRemainingAOTModules(const EngineString& managedFolder)
{
    if (!s_RegistrationAsked)
        return;
    // The results can be ignored: names registered earlier return at once, and a module that
    // cannot be registered shows up below if its assembly is in the folder.
    for (size_t i = 0; i < s_ModuleCount; i++)
        RegisterAOTModuleOfAssembly(s_Modules[i].assemblyName);

    EngineString missing;
    for (const EngineString& name : AssembliesInFolder(managedFolder))
    {
        if (IsRegistered(name.c_str()))
            continue;
        // A game's assembly brings its image beside it, which the runtime loads by itself.
        const EngineString image = managedFolder + "/" + name + ".dll.so";
        if (access(image.c_str(), R_OK) == 0)
            continue;
        if (!missing.empty())
            missing += ", ";
        // Two assemblies A and B without a module give "A, B" in one line.
        missing += name;
    }
    if (!missing.empty())
        PrintConsole("No ahead-of-time module for %s: their code is compiled at run time\n", missing.c_str());
}

void InstallRuntimeLogHandler()
{
    // Without the user's own choice, only the module reports and the runtime's warnings.
    s_ForwardEverything = getenv("MONO_LOG_LEVEL") != nullptr;
    if (!s_ForwardEverything)
    {
        // The level is lowered to "info" to let the module reports through, and the mask limits
        // the extra messages to that subject. With MONO_LOG_LEVEL set, neither is touched.
        mono_trace_set_level_string("info");
        mono_trace_set_mask_string("aot");
    }
    mono_trace_set_log_handler(&RuntimeLog, nullptr);
}

void ResetAOTModuleRegistrationForTests()
{
    // Forgets only the record kept here. The linked table stays, and the runtime keeps the modules
    // it was given, so a later request passes the same module to it again.
    s_RegistrationAsked = false;
    s_Registered.clear();
}
