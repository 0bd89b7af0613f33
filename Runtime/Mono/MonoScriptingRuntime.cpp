#include "Runtime/Mono/MonoScriptingRuntime.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include "Runtime/Mono/MonoAOTModules.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Mono/ScriptingObjectBinding_Mono.h"
#include "Runtime/Threads/ThreadSanitizer.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

static dynamic_array<EngineString>* s_RuntimeDirectories = nullptr;
// Read by any thread (the engine's waits ask whether the runtime runs).
static std::atomic<MonoDomain*> s_RootDomain { nullptr };

static const char kRuntimeConfig[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<configuration>\n"
    // The class libraries' native helpers, found by the system loader (the data folder
    // holds no runtime configuration of its own).
    "  <dllmap dll=\"System.Native\" target=\"libmono-native.so.0\" os=\"!windows\"/>\n"
    "  <dllmap dll=\"System.Net.Security.Native\" target=\"libmono-native.so.0\" os=\"!windows\"/>\n"
    "  <dllmap dll=\"MonoPosixHelper\" target=\"libMonoPosixHelper.so\" os=\"!windows\"/>\n"
    "  <dllmap dll=\"libc\" target=\"libc.so.6\" os=\"!windows\"/>\n"
    "  <runtime>\n"
    "    <legacyUnhandledExceptionPolicy enabled=\"1\"/>\n"
    "  </runtime>\n"
    "</configuration>\n";

const dynamic_array<EngineString>& GetScriptingRuntimeDirectories()
{
    static const dynamic_array<EngineString> none;
    return s_RuntimeDirectories != nullptr ? *s_RuntimeDirectories : none;
}

bool IsScriptingRuntimeStarted()
{
    return s_RootDomain.load(std::memory_order_acquire) != nullptr;
}

static bool CoreLibraryIsPresent(const dynamic_array<EngineString>& directories)
{
    for (const EngineString& directory : directories)
    {
        if (IsFileCreated(AppendPathName(directory, "mscorlib.dll")))
            return true;
    }
    return false;
}

// Unhandled exceptions on threads other than the main one must not end the process: the
// runtime's configuration parser takes that choice from the "runtime" section. The same
// text maps the class libraries' native helpers.
static void ChooseLegacyUnhandledExceptionPolicy()
{
    mono_config_parse_memory(kRuntimeConfig);
}

bool StartScriptingRuntime(const dynamic_array<EngineString>& assemblyDirectories, const EngineString& configDirectory)
{
    if (s_RootDomain != nullptr)
    {
        ErrorString("The scripting runtime is already running");
        return false;
    }

    s_RuntimeDirectories = KESTO_NEW(dynamic_array<EngineString>, kMemMono)(kMemMono);
    for (size_t i = 0; i < assemblyDirectories.size(); i++)
        PrintConsole("Mono path[%d] = '%s'\n", (int)i, assemblyDirectories[i].c_str());
    PrintConsole("Mono config path = '%s'\n", configDirectory.c_str());

    // The runtime ends the process when it cannot load its core library: test first.
    if (assemblyDirectories.empty() || !CoreLibraryIsPresent(assemblyDirectories))
    {
        PrintConsole("The core library mscorlib.dll is missing from the Mono path\n");
        KESTO_DELETE(s_RuntimeDirectories, kMemMono);
        return false;
    }

    mono_set_dirs(assemblyDirectories[0].c_str(), configDirectory.c_str());
    EngineString searchPath;
    for (size_t i = 0; i < assemblyDirectories.size(); i++)
    {
        if (i != 0)
            searchPath += ":";
        searchPath += assemblyDirectories[i];
    }
    mono_set_assemblies_path(searchPath.c_str());
    *s_RuntimeDirectories = assemblyDirectories;

    mono_config_parse(nullptr);
    ChooseLegacyUnhandledExceptionPolicy();
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));
    // Float arithmetic in double precision, rounded to single where a value is stored (the
    // runtime's default evaluates floats in single precision).
    char floatOption[] = "--optimize=-float32";
    char* jitOptions[] = { floatOption };
    mono_jit_parse_options(1, jitOptions);
    // File and line numbers in managed stack traces.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    InstallRuntimeLogHandler();
    RegisterRemainingAOTModules(assemblyDirectories[0]);

#if KESTO_THREAD_SANITIZER
    // The runtime stops a thread that waits outside managed code with a signal, and waits in
    // that signal's handler for a second one. The thread sanitizer holds a signal back while a
    // handler runs, so the second never arrives and the collector waits for ever. Cooperative
    // suspension stops threads without signals; it keeps a policy given by the environment.
    setenv("MONO_THREADS_SUSPEND", "coop", 0);
#endif
    s_RootDomain = mono_jit_init_version(KESTO_ROOT_DOMAIN_NAME, KESTO_SCRIPTING_RUNTIME_VERSION);
    if (s_RootDomain == nullptr)
        return false;
    // The process's command line, as System.Environment.GetCommandLineArgs gives it to scripts:
    // the program's path and every argument, the player's own options and the game's alike.
    if (GetArgc() > 0)
        mono_runtime_set_main_args(GetArgc(), const_cast<char**>(GetArgv()));
    // The class libraries' configuration (sockets, web requests) needs an application
    // configuration file name; an embedded runtime has none. The file need not exist.
    EngineString appConfig = assemblyDirectories[0] + "/Kesto.exe.config";
    mono_domain_set_config(s_RootDomain, assemblyDirectories[0].c_str(), appConfig.c_str());

    {
        // Registering the main thread takes the collector's lock.
        MonoRuntimeCallScope unsafeState;
        mono_thread_set_main(mono_thread_current());
    }
    InstallScriptingObjectBinding();

    return RegisterAllInternalCalls();
}

void StopScriptingRuntime()
{
    if (s_RootDomain == nullptr)
        return;
    UninstallScriptingObjectBinding();
    mono_runtime_set_shutting_down();
    mono_jit_cleanup(s_RootDomain.load());
    s_RootDomain.store(nullptr, std::memory_order_release);
    KESTO_DELETE(s_RuntimeDirectories, kMemMono);
}

bool IsPlatformAssembly(const char* imageName)
{
    EngineString name(imageName != nullptr ? imageName : "");
    for (char& c : name)
    {
        if (c == '\\')
            c = '/';
    }
    size_t slash = name.rfind('/');
    EngineString folder = slash == EngineString::npos ? EngineString() : name.substr(0, slash);

    for (const EngineString& directory : GetScriptingRuntimeDirectories())
    {
        if (directory == folder)
        {
            PrintConsole("Platform assembly: %s (this message is harmless)\n", name.c_str());
            return true;
        }
    }
    PrintConsole("Non platform assembly: %s (this message is harmless)\n", name.c_str());
    return false;
}
