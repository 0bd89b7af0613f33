#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Scripting/ScriptingStaticCalls.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

using namespace ScriptingTests;

namespace
{
// A project folder of the child's own, with the given files in its "Managed" folder.
std::string MakeProject(const char* name)
{
    std::string folder = GetTemporaryFolder() + "/kesto-manager-" + name + "-" + std::to_string(getpid());
    CreateDirectoryRecursive(EngineString((folder + "/Managed").c_str()));
    return folder;
}

void CopyIntoProject(const std::string& project, const char* file)
{
    EngineString bytes;
    ReadStringFromFile(&bytes, EngineString((GetManagedFolder() + "/" + file).c_str()));
    WriteBytesToFile(bytes.data(), bytes.size(), EngineString((project + "/Managed/" + file).c_str()));
}

void WriteIntoProject(const std::string& project, const char* file, const char* text)
{
    WriteBytesToFile(text, strlen(text), EngineString((project + "/Managed/" + file).c_str()));
}

bool StartRuntime()
{
    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(GetManagedFolder().c_str()));
    return StartScriptingRuntime(directories, EngineString(GetManagedFolder().c_str()));
}

// Runs a reload with the names in a project and prints what the checks look at.
int ReloadAndReport(const std::string& project, std::initializer_list<const char*> names)
{
    if (!StartRuntime())
        return 10;
    SetApplicationFolder(EngineString(project.c_str()));
    MonoManager manager(kMemManager, kRegisterNow);
    for (const char* name : names)
        manager.GetAssemblyNames().push_back(name);
    MonoManager::AssemblyMask mask = manager.GetAvailableAssemblies();
    printf("mask:");
    for (bool bit : mask)
        printf("%d", bit ? 1 : 0);
    printf("\n");

    ScriptingLogCapture capture;
    int result = manager.ReloadAssembly(mask);
    printf("%s", capture.Console().c_str());
    for (const ScriptingLogCapture::Entry& entry : capture.Entries())
        printf("entry: %s\n", entry.message.c_str());
    printf("result %d\n", result);
    printf("engine class %s\n", manager.GetEngineClass("StackTraceUtility", true) != nullptr ? "found" : "null");
    printf("find class %s\n", manager.FindClass("KestoEngine", "KestoException") != nullptr ? "found" : "null");
    printf("static method %s\n", FindEngineStaticMethod("UnhandledExceptionHandler", "RegisterUECatcher") != nullptr ? "found" : "null");
    return 0;
}

int MissingEngineAssembly()
{
    std::string project = MakeProject("missing");
    // Index 3 names a file that does not exist: not requested, no error.
    return ReloadAndReport(project, { "KestoEngine.dll", "Editor.dll", "Other.dll", "Absent.dll" });
}

int EngineAssemblyNotAnImage()
{
    std::string project = MakeProject("notimage");
    WriteIntoProject(project, "KestoEngine.dll", "MZ this is not an assembly");
    return ReloadAndReport(project, { "KestoEngine.dll" });
}

int ScriptAssemblyNotAnImage()
{
    std::string project = MakeProject("scriptnotimage");
    CopyIntoProject(project, "KestoEngine.dll");
    // Index 1 is never loaded, even when its file exists.
    CopyIntoProject(project, "System.dll");
    WriteIntoProject(project, "Broken.dll", "");
    WriteIntoProject(project, "Garbage.dll", "\x01\x02\x03");
    return ReloadAndReport(project, { "KestoEngine.dll", "System.dll", "Broken.dll", "Garbage.dll" });
}

int ReloadTwice()
{
    if (!EnsureScriptingRuntime())
        return 10;
    ScriptingLogCapture capture;
    int result = GetMonoManager().ReloadAssembly(GetMonoManager().GetAvailableAssemblies());
    printf("%s", capture.Console().c_str());
    for (const ScriptingLogCapture::Entry& entry : capture.Entries())
        printf("entry: %s\n", entry.message.c_str());
    printf("result %d\n", result);
    printf("engine class %s\n", GetMonoManager().GetEngineClass("StackTraceUtility", true) != nullptr ? "found" : "null");
    return 0;
}

const char* kClassNames[] = { "KestoException", "", "NotAnEngineClass" };
int ClassCount() { return 3; }
const char* ClassName(int classID) { return kClassNames[classID]; }
int LiveObjects(int classID) { return classID == 114 ? 1 : 0; }

int ClassIDTables()
{
    MonoManagerHooks hooks;
    hooks.engineClassCount = &ClassCount;
    hooks.engineClassName = &ClassName;
    hooks.countObjectsDerivedFrom = &LiveObjects;
    SetMonoManagerHooks(hooks);
    ScriptingLogCapture capture;
    if (!EnsureScriptingRuntime())
        return 10;
    for (const ScriptingLogCapture::Entry& entry : capture.Entries())
        printf("entry: %s\n", entry.message.c_str());
    MonoObject* object = NewScriptingObjectForClassID(0);
    printf("class 0: %s\n", object != nullptr ? mono_class_get_name(mono_object_get_class(object)) : "null");
    printf("class 1: %s\n", NewScriptingObjectForClassID(1) != nullptr ? "object" : "null");
    printf("class 2: %s\n", NewScriptingObjectForClassID(2) != nullptr ? "object" : "null");
    printf("class 999: %s\n", NewScriptingObjectForClassID(999) != nullptr ? "object" : "null");
    return 0;
}

bool s_Registered = RegisterChildScenario("MissingEngineAssembly", &MissingEngineAssembly)
    && RegisterChildScenario("EngineAssemblyNotAnImage", &EngineAssemblyNotAnImage)
    && RegisterChildScenario("ScriptAssemblyNotAnImage", &ScriptAssemblyNotAnImage)
    && RegisterChildScenario("ReloadTwice", &ReloadTwice)
    && RegisterChildScenario("ClassIDTables", &ClassIDTables);
}

TEST(MonoManagerReload, MissingEngineAssemblyReturns2AndLeavesEveryLookupNull)
{
    ChildResult child = RunChild("MissingEngineAssembly");
    ASSERT_EQ(0, child.exitCode) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("mask:1000\n")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("Begin MonoManager ReloadAssembly\n")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("entry: Loading script assembly \"Managed/KestoEngine.dll\" failed!\n")) << child.output;
    EXPECT_EQ(std::string::npos, child.output.find("Absent.dll")) << child.output;
    EXPECT_EQ(std::string::npos, child.output.find("Completed reload")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("result 2\n")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("engine class null\nfind class null\nstatic method null\n")) << child.output;
}

TEST(MonoManagerReload, EngineAssemblyThatIsNotAnImageFailsWithItsLine)
{
    ChildResult child = RunChild("EngineAssemblyNotAnImage");
    ASSERT_EQ(0, child.exitCode) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("Failed loading assembly Managed/KestoEngine.dll\n")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("entry: Loading script assembly \"Managed/KestoEngine.dll\" failed!\n")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("result 2\n")) << child.output;
}

TEST(MonoManagerReload, BrokenScriptAssemblyReturns1WithTheEngineLoaded)
{
    ChildResult child = RunChild("ScriptAssemblyNotAnImage");
    ASSERT_EQ(0, child.exitCode) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("mask:1011\n")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("Managed/KestoEngine.dll into Kesto Child Domain\n")) << child.output;
    EXPECT_EQ(std::string::npos, child.output.find("System.dll into Kesto Child Domain")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("Failed loading assembly Managed/Garbage.dll\n")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("\"Managed/Broken.dll\" failed!")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("\"Managed/Garbage.dll\" failed!")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("- Completed reload, in ")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("result 1\n")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("engine class found\nfind class found\nstatic method found\n")) << child.output;
}

TEST(MonoManagerReload, SecondReloadIsReportedAndDoesNotCrash)
{
    ChildResult child = RunChild("ReloadTwice");
    ASSERT_EQ(0, child.exitCode) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("entry: Reload Assembly may not be called multiple times in the player\n")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("result 0\n")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("engine class found\n")) << child.output;
}

TEST(MonoManagerReload, ClassIDTablesCreateObjectsOfTheMatchingManagedClass)
{
    ChildResult child = RunChild("ClassIDTables");
    ASSERT_EQ(0, child.exitCode) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("entry: Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0\n")) << child.output;
    EXPECT_EQ(std::string::npos, child.output.find("ClassID(MonoScript)")) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("class 0: KestoException\nclass 1: null\nclass 2: null\nclass 999: null\n")) << child.output;
}

class MonoManagerLookup : public ScriptingFixture
{
};

TEST_F(MonoManagerLookup, EngineClassIsLookedUpInTheEngineAssemblyWithOptionalError)
{
    ScriptingLogCapture capture;
    EXPECT_NE(nullptr, GetMonoManager().GetEngineClass("StackTraceUtility"));
    EXPECT_EQ(nullptr, GetMonoManager().GetEngineClass("Missing", true));
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(nullptr, GetMonoManager().GetEngineClass("Missing"));
    EXPECT_EQ(1, capture.Count("Mono Class Missing couldn't be found! This might lead to random crashes later on!"));
    // Only the engine assembly is searched.
    EXPECT_EQ(nullptr, GetMonoManager().GetEngineClass("String", true));
}

TEST_F(MonoManagerLookup, FindClassSearchesTheCoreLibraryThenTheAssembliesInOrder)
{
    MonoManager& manager = GetMonoManager();
    MonoClass* string = manager.FindClass("System", "String");
    EXPECT_EQ(mono_get_string_class(), string);
    MonoClass* scripted = manager.FindClass("KestoTests", "Scripted");
    ASSERT_NE(nullptr, scripted);
    EXPECT_EQ(GetTestImage(), mono_class_get_image(scripted));
    EXPECT_EQ(nullptr, manager.FindClass("KestoTests", "Nowhere"));
}

TEST_F(MonoManagerLookup, AssemblyIndexesByNameAndImage)
{
    MonoManager& manager = GetMonoManager();
    EXPECT_EQ(0, manager.GetAssemblyIndexFromName("KestoEngine.dll"));
    EXPECT_EQ(2, manager.GetAssemblyIndexFromName("KestoTestScripts.dll"));
    EXPECT_EQ(-1, manager.GetAssemblyIndexFromName("kestoengine.dll"));
    EXPECT_EQ(2, manager.GetAssemblyIndex(GetTestImage()));
    EXPECT_EQ(-1, manager.GetAssemblyIndex(mono_get_corlib()));
}

TEST_F(MonoManagerLookup, ClassFromAssemblyByListedNameOrLoadedAssemblyName)
{
    MonoManager& manager = GetMonoManager();
    EXPECT_NE(nullptr, manager.GetClassFromAssembly("Scripted", "KestoTests", "KestoTestScripts.dll"));
    // Not a listed name: the runtime's loaded assemblies.
    EXPECT_EQ(mono_get_string_class(), manager.GetClassFromAssembly("String", "System", "mscorlib"));
    // The editor entry is listed but never loaded.
    EXPECT_EQ(nullptr, manager.GetClassFromAssembly("String", "System", "KestoEditorPlaceholder.dll"));
    EXPECT_EQ(nullptr, manager.GetClassFromAssembly("String", "System", "NotLoadedAnywhere"));
}

TEST_F(MonoManagerLookup, StaticMethodsAreFoundInTheEditorNamespacesToo)
{
    EXPECT_NE(nullptr, FindEngineStaticMethod("StackTraceUtility", "PostprocessStacktrace"));
    MonoMethod* ping = FindEngineStaticMethod("EditorOnly", "Ping");
    ASSERT_NE(nullptr, ping);
    MonoObject* result = CallStaticMethodByClassName("EditorOnly", "Ping", nullptr);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(7, *(int*)mono_object_unbox(result));
}

TEST_F(MonoManagerLookup, NativeEngineClassesAreThoseOfTheEngineAssembly)
{
    EXPECT_TRUE(IsNativeEngineClass(GetMonoManager().GetEngineClass("KestoException")));
    EXPECT_FALSE(IsNativeEngineClass(GetTestClass("KestoTests", "Scripted")));
    EXPECT_FALSE(IsNativeEngineClass(mono_get_string_class()));
    EXPECT_FALSE(IsNativeEngineClass(nullptr));
}
