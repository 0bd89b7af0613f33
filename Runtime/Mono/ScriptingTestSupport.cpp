/*
 * Gives scripting tests a running managed runtime, child processes and captured logs.
 * EnsureScriptingRuntime first builds a project folder shared between test processes, then starts
 * the runtime and loads the assemblies; the class, method and object helpers read from the manager
 * it leaves behind. RunChild re-executes the program with a scenario name in the environment;
 * there the start-up hook leaves the runtime alone and the ScriptingChildProcess test runs the
 * registered body. Log captures share one set of buffers, so a new capture empties what an earlier
 * one gathered.
 */
#include "Runtime/Mono/ScriptingTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <algorithm>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

extern char** environ;

namespace ScriptingTests
{
const char* const kTestScriptsRelativePath = "Assets/Scripts/TestScripts.cs";
static const char kChildVariable[] = "KESTO_SCRIPTING_TEST_CHILD";

static std::string GetEnvironment(const char* name, const char* fallback)
{
    const char* value = getenv(name);
    // A variable set to an empty string counts as unset.
    return value != nullptr && value[0] != 0 ? value : fallback;
}

std::string GetBuildFolder()
{
    std::string folder = GetEnvironment("KESTO_BUILD_DIR", "");
    if (!folder.empty())
        return folder;
    char self[4096];
    // readlink adds no terminator, so the returned length bounds the text; a failure leaves the
    // path empty and the result is ".".
    ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    std::string path(self, length > 0 ? (size_t)length : 0);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string GetSourceFolder()
{
    std::string folder = GetEnvironment("KESTO_SOURCE_DIR", "");
    if (!folder.empty())
        return folder;
    std::string file = __FILE__;
    // For /src/Runtime/Mono/ScriptingTestSupport.cpp this gives /src. A relative path that starts
    // with Runtime has no slash in front and gives ".".
    size_t at = file.rfind("/Runtime/Mono/");
    return at == std::string::npos ? "." : file.substr(0, at);
}

std::string GetTemporaryFolder()
{
    std::string folder = GetEnvironment("TMPDIR", "");
    if (!folder.empty())
        return folder;
    folder = GetBuildFolder() + "/test-tmp/tmp";
    CreateDirectoryRecursive(EngineString(folder.c_str()));
    return folder;
}

std::string GetManagedFolder()
{
    return GetBuildFolder() + "/Data/Managed";
}

static std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

static std::string TestScriptsSource()
{
    return GetSourceFolder() + "/Runtime/Mono/TestAssembly/TestScripts.cs";
}

// Every C# file of the test-script folder, in name order; all go into the test-script assembly.
static std::vector<std::string> TestScriptSources()
{
    const std::string folder = GetSourceFolder() + "/Runtime/Mono/TestAssembly";
    std::vector<std::string> files;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(directory))
        {
            const std::string name = entry->d_name;
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".cs") == 0)
                files.push_back(name);
        }
        closedir(directory);
    }
    // readdir promises no order, and the order feeds both the project key and the compiler's
    // command line.
    std::sort(files.begin(), files.end());
    for (std::string& file : files)
        file = folder + "/" + file;
    return files;
}

std::string GetProjectFolder()
{
    static std::string folder;
    if (!folder.empty())
        return folder;
    // The folder name is a hash of the script paths and contents and of the engine assembly's time
    // and size, so a change in one of them normally leads to a new folder and a new compile. A
    // failed stat leaves zeros in the key.
    struct stat engine = {};
    stat((GetManagedFolder() + "/KestoEngine.dll").c_str(), &engine);
    std::string key;
    for (const std::string& file : TestScriptSources())
        key += file + ReadFile(file);
    key += std::to_string((long long)engine.st_mtime) + std::to_string((long long)engine.st_size);
    char name[64];
    snprintf(name, sizeof(name), "/kesto-scripting-project-%zx", std::hash<std::string>()(key));
    folder = GetTemporaryFolder() + name;
    return folder;
}

// Builds the project folder once for all test processes (under a file lock).
static bool PrepareProjectFolder()
{
    std::string folder = GetProjectFolder();
    // The lock file lies beside the folder, which may not exist yet. Other processes wait on it
    // until the builder is done, then find the assembly present.
    std::string lockPath = folder + ".lock";
    int lockFile = open(lockPath.c_str(), O_CREAT | O_RDWR, 0644);
    if (lockFile < 0 || flock(lockFile, LOCK_EX) != 0)
        return false;

    std::string managed = folder + "/Managed";
    std::string dll = managed + "/KestoTestScripts.dll";
    // The assembly is the completion mark: the command moves it into place last, after its .mdb,
    // so a build that stopped halfway is run again.
    bool ready = access(dll.c_str(), R_OK) == 0;
    if (!ready)
    {
        std::string scripts = folder + "/Assets/Scripts";
        std::string command = "mkdir -p '" + managed + "' '" + scripts + "'"
            + " && cp '" + TestScriptsSource() + "' '" + folder + "/" + kTestScriptsRelativePath + "'";
        std::string sources = " '" + folder + "/" + kTestScriptsRelativePath + "'";
        for (const std::string& file : TestScriptSources())
        {
            // Already copied and listed first, under the path kTestScriptsRelativePath gives.
            if (file == TestScriptsSource())
                continue;
            const std::string copy = scripts + file.substr(file.rfind('/'));
            command += " && cp '" + file + "' '" + copy + "'";
            sources += " '" + copy + "'";
        }
        for (const char* file : { "KestoEngine.dll", "KestoEngine.dll.mdb", "mscorlib.dll", "System.dll", "System.Core.dll", "Mono.Security.dll",
            "System.Configuration.dll", "System.Xml.dll" })
            command += " && ln -sf '" + GetManagedFolder() + "/" + file + "' '" + managed + "/" + file + "'";
        // Compiles to a .tmp name; each && stops the chain at the first failure, so a failed
        // compile leaves no assembly under the final name.
        command += " && mcs -target:library -debug -nologo -warn:0 -out:'" + dll + ".tmp' -r:'" + GetManagedFolder() + "/KestoEngine.dll'"
            + sources + " && mv '" + dll + ".tmp.mdb' '" + dll + ".mdb' && mv '" + dll + ".tmp' '" + dll + "'";
        ready = system(command.c_str()) == 0;
    }
#ifdef KESTO_EXTRA_TEST_SCRIPT_ASSEMBLY
    // A program's own script assembly, linked beside the shared ones.
    if (ready)
    {
        // Other test processes may be loading through the link: it is replaced only by a rename,
        // never removed first.
        const std::string link = managed + "/" KESTO_EXTRA_TEST_SCRIPT_ASSEMBLY;
        const std::string target = GetManagedFolder() + "/" KESTO_EXTRA_TEST_SCRIPT_ASSEMBLY;
        char current[4096];
        const ssize_t length = readlink(link.c_str(), current, sizeof(current) - 1);
        // A missing link gives a negative length and is created in the same way as one with
        // another target is replaced.
        if (length < 0 || std::string(current, (size_t)length) != target)
        {
            const std::string temporary = link + ".tmp";
            // symlink fails on an existing name, so a leftover from an interrupted run has to go
            // first.
            unlink(temporary.c_str());
            ready = symlink(target.c_str(), temporary.c_str()) == 0 && rename(temporary.c_str(), link.c_str()) == 0;
        }
    }
#endif
    flock(lockFile, LOCK_UN);
    close(lockFile);
    return ready;
}

static MonoManager* s_Manager = nullptr;
static bool s_Started = false;

bool EnsureScriptingRuntime()
{
    if (s_Started)
        return s_Manager != nullptr;
    // Set before the work: a start that fails is not tried again, and later calls only report
    // whether there is a manager.
    s_Started = true;
    if (!PrepareProjectFolder())
        return false;
    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(GetManagedFolder().c_str()));
    if (!StartScriptingRuntime(directories, EngineString(GetManagedFolder().c_str())))
        return false;

    SetApplicationFolder(EngineString(GetProjectFolder().c_str()));
    s_Manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    dynamic_array<EngineString>& names = s_Manager->GetAssemblyNames();
    // The order is relied on: GetTestImage asks for index 2, the test scripts.
    names.push_back("KestoEngine.dll");
    names.push_back("KestoEditorPlaceholder.dll");
    names.push_back("KestoTestScripts.dll");
#ifdef KESTO_EXTRA_TEST_SCRIPT_ASSEMBLY
    // After the shared ones: their indices stay.
    names.push_back(KESTO_EXTRA_TEST_SCRIPT_ASSEMBLY);
#endif
    if (s_Manager->ReloadAssembly(s_Manager->GetAvailableAssemblies()) != MonoManager::kReloadSucceeded)
    {
        KESTO_DELETE(s_Manager, kMemManager);
    }
    return s_Manager != nullptr;
}

MonoImage* GetTestImage()
{
    return s_Manager != nullptr ? s_Manager->GetAssemblyImage(2) : nullptr;
}

MonoClass* GetTestClass(const char* nameSpace, const char* name)
{
    MonoImage* image = GetTestImage();
    return image != nullptr ? mono_class_from_name(image, nameSpace, name) : nullptr;
}

MonoMethod* GetTestMethod(const char* nameSpace, const char* className, const char* methodName, int parameterCount)
{
    MonoClass* klass = GetTestClass(nameSpace, className);
    return klass != nullptr ? mono_class_get_method_from_name(klass, methodName, parameterCount) : nullptr;
}

MonoObject* NewTestObject(const char* nameSpace, const char* className)
{
    MonoClass* klass = GetTestClass(nameSpace, className);
    if (klass == nullptr)
        return nullptr;
    // mono_object_new runs no constructor; the call after it runs the one without parameters.
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    mono_runtime_object_init(object);
    return object;
}

static std::map<std::string, ChildScenario>& Scenarios()
{
    // A function-local static is built on the first call, so registrations from static
    // initialisers of other source files work in any order.
    static std::map<std::string, ChildScenario> scenarios;
    return scenarios;
}

bool RegisterChildScenario(const char* name, ChildScenario body)
{
    Scenarios()[name] = body;
    return true;
}

ChildResult RunChild(const char* scenario)
{
    ChildResult result;
    int pipeEnds[2];
    // If no pipe can be made the defaults come back: exit code -1, no signal, no output.
    if (pipe(pipeEnds) != 0)
        return result;
    fflush(stdout);
    pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // Set after the fork, so the parent's own environment stays unchanged.
        setenv(kChildVariable, scenario, 1);
        const char* arguments[] = { "/proc/self/exe", "--gtest_filter=ScriptingChildProcess.Run", nullptr };
        execve("/proc/self/exe", (char* const*)arguments, environ);
        // Reached only when execve fails; 127 is the shell's code for a command not found.
        _exit(127);
    }
    // While the parent held a write end, its read would never reach end of file.
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t n;
    // Drained before waitpid: a child that fills the pipe would block, and a parent already
    // waiting would never empty it.
    while ((n = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
        result.output.append(buffer, (size_t)n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal, as by abort, gives signaled true and exitCode -1.
    result.signaled = WIFSIGNALED(status);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Log capture. Runtime threads may still log while the process exits, so the capture state is
// never destroyed.
static std::vector<ScriptingLogCapture::Entry>& s_Entries = *new std::vector<ScriptingLogCapture::Entry>();
static std::string& s_Console = *new std::string();
static Mutex& s_CaptureMutex = *new Mutex();

static void CaptureEntry(const char* message, const char* strippedStackTrace, LogType type)
{
    Mutex::AutoLock lock(s_CaptureMutex);
    s_Entries.push_back({ message != nullptr ? message : "", strippedStackTrace != nullptr ? strippedStackTrace : "", type });
}

static void CaptureConsole(int, const char* format, va_list args)
{
    char buffer[8192];
    // Longer output is cut to 8191 characters.
    vsnprintf(buffer, sizeof(buffer), format, args);
    Mutex::AutoLock lock(s_CaptureMutex);
    s_Console += buffer;
}

ScriptingLogCapture::ScriptingLogCapture()
    : m_PreviousEntryHook(GetLogEntryHook()), m_PreviousConsoleHook(GetConsoleOutputHook())
{
    // The initialiser list has already saved the previous hooks. Captures that nest must end in
    // reverse order, so that each puts back the hook it found.
    Clear();
    SetLogEntryHook(&CaptureEntry, true);
    SetConsoleOutputHook(&CaptureConsole);
}

ScriptingLogCapture::~ScriptingLogCapture()
{
    SetLogEntryHook(m_PreviousEntryHook, true);
    SetConsoleOutputHook(m_PreviousConsoleHook);
}

const std::vector<ScriptingLogCapture::Entry>& ScriptingLogCapture::Entries() const { return s_Entries; }
const std::string& ScriptingLogCapture::Console() const { return s_Console; }

int ScriptingLogCapture::Count(const std::string& text) const
{
    Mutex::AutoLock lock(s_CaptureMutex);
    int count = 0;
    // Counts entries, not occurrences: one message with the text twice adds 1. An empty text
    // matches each entry.
    for (const Entry& entry : s_Entries)
        count += entry.message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

void ScriptingLogCapture::Clear()
{
    Mutex::AutoLock lock(s_CaptureMutex);
    s_Entries.clear();
    s_Console.clear();
}
}

namespace
{
// Starts the runtime once per test process, except in the child processes of start-up tests.
// Executables whose own tests start the runtime define KESTO_SCRIPTING_TESTS_LAZY_START: there
// the managed tests start it when they run.
class ScriptingRuntimeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The runtime's crash handler must neither write files nor run a debugger in tests.
        setenv("MONO_CRASH_NOFILE", "1", 0);
        // The last argument 0 keeps a value that is already set.
        setenv("MONO_DEBUG", "no-gdb-backtrace", 0);
#if !defined(KESTO_SCRIPTING_TESTS_LAZY_START)
        // The result is dropped here; ScriptingFixture calls again and asserts on it.
        if (getenv(ScriptingTests::kChildVariable) == nullptr)
            ScriptingTests::EnsureScriptingRuntime();
#endif
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ScriptingRuntimeEnvironment);
}

// The body of a child process: runs the scenario named in the environment and exits with its
// result. Skipped in a normal run.
TEST(ScriptingChildProcess, Run)
{
    const char* scenario = getenv(ScriptingTests::kChildVariable);
    if (scenario == nullptr)
        GTEST_SKIP() << "only runs as a child process";
    auto found = ScriptingTests::Scenarios().find(scenario);
    // 126 marks an unknown scenario, apart from the 127 of a failed execve.
    if (found == ScriptingTests::Scenarios().end())
        _exit(126);
    int code = found->second();
    // _exit does not flush stdio, so buffered output would be lost without this. The parent sees
    // only the low 8 bits of the code: 256 arrives as 0.
    fflush(stdout);
    _exit(code);
}
