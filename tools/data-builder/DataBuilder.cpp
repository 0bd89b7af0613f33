// KestoDataBuilder: writes a game's data files from its content code. The registry, the managers
// and the scripting runtime start with the player's internal calls (no player loop, no
// display); the game's assemblies and its content assembly are loaded, and the content's
// static Build(ContentBuilder) makes the scenes through the engine's API (ContentCalls.h).
// Behaviours get no life-cycle messages meanwhile. The objects are then written through their
// transfer (script fields included) as the player reads them (ContentWriter.h).
//
//   KestoDataBuilder DATA -content CONTENT.dll -contentdir DIR... -assembly NAME.dll... [-option NAME=VALUE]... [-log FILE]
//
// DATA holds Managed/ with the engine's and the game's assemblies; the files go into DATA. The
// content's files are looked up in each -contentdir in turn: the first that holds the path wins.
// The content's log and the builder's warnings go to FILE.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <mono/metadata/tokentype.h>
#include "Classes/ProcessEntry.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tools/data-builder/BuilderLog.h"
#include "tools/data-builder/ContentCalls.h"
#include "tools/data-builder/ContentRecord.h"
#include "tools/data-builder/ContentWriter.h"
#include "tools/data-builder/SceneRenderSettings.h"
#include "tools/data-common/BuilderEngine.h"

namespace
{
bool ParseOptions(int argc, char** argv)
{
    if (argc < 2)
        return false;
    GetContentRecord().options.data = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        std::string value = argv[++i];
        if (arg == "-content")
            GetContentRecord().options.content = value;
        else if (arg == "-contentdir")
            GetContentRecord().options.contentFolders.push_back(value);
        else if (arg == "-log")
            GetContentRecord().options.log = value;
        else if (arg == "-assembly")
            GetContentRecord().options.assemblies.push_back(value);
        else if (arg == "-option")
        {
            size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0)
                return false;
            GetContentRecord().options.values[value.substr(0, equals)] = value.substr(equals + 1);
        }
        else
            return false;
    }
    return !GetContentRecord().options.content.empty();
}

// The runtime over DATA/Managed with the engine's and the game's assemblies.
MonoManager* StartScripting()
{
    AddShellInternalCallRegistrations();
    AddInternalCallRegistration(&RegisterContentCalls);
    const std::string managed = GetContentRecord().options.data + "/Managed";
    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(directories, EngineString(managed.c_str())))
        return nullptr;
    SetApplicationFolder(EngineString(GetContentRecord().options.data.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    dynamic_array<EngineString>& names = manager->GetAssemblyNames();
    names.push_back("KestoEngine.dll");
    names.push_back("KestoEditor.dll");
    for (const std::string& assembly : GetContentRecord().options.assemblies)
        names.push_back(EngineString(assembly.c_str()));
    if (manager->ReloadAssembly(manager->GetAvailableAssemblies()) != MonoManager::kReloadSucceeded)
        return nullptr;
    InstallScriptComponentHooks();
    manager->BuildClassIDTables();
    manager->RebuildCommonScriptingClasses();
    return manager;
}

std::string DescribeException(MonoObject* exception)
{
    MonoObject* raised = nullptr;
    MonoString* text = mono_object_to_string(exception, &raised);
    return raised == nullptr && text != nullptr ? ToStd(text) : std::string("an exception");
}

// Finds the content's static Build(ContentBuilder) and runs it; its log goes to the build's log.
bool RunContent(MonoImage* builderImage)
{
    // Type-table walks and the content's exceptions need the thread in the runtime's unsafe state.
    MonoRuntimeCallScope scope;
    MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), GetContentRecord().options.content.c_str());
    MonoImage* image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    if (image == nullptr)
        return Fail("cannot load %s", GetContentRecord().options.content) == 0;
    MonoClass* builderClass = mono_class_from_name(builderImage, "", "ContentBuilder");
    MonoMethod* build = nullptr;
    const MonoTableInfo* types = mono_image_get_table_info(image, MONO_TABLE_TYPEDEF);
    for (int row = 1; build == nullptr && row < mono_table_info_get_rows(types); ++row)
    {
        MonoClass* klass = mono_class_get(image, (row + 1) | MONO_TOKEN_TYPE_DEF);
        MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, "Build", 1) : nullptr;
        if (method == nullptr || (mono_method_get_flags(method, nullptr) & MONO_METHOD_ATTR_STATIC) == 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        void* iterator = nullptr;
        MonoType* parameter = mono_signature_get_params(signature, &iterator);
        if (parameter != nullptr && mono_class_from_mono_type(parameter) == builderClass)
            build = method;
    }
    if (build == nullptr)
        return Fail("%s has no static void Build(ContentBuilder content)", GetContentRecord().options.content) == 0;
    MonoObject* content = mono_object_new(mono_domain_get(), builderClass);
    mono_runtime_object_init(content);
    ContentRecord& record = GetContentRecord();
    record.contentHandle = mono_gchandle_new(content, true);
    void* arguments[] = { content };
    MonoObject* exception = nullptr;
    StartContentLog();
    ScopeLookupsToTheSceneBeingBuilt(true);
    mono_runtime_invoke(build, nullptr, arguments, &exception);
    ScopeLookupsToTheSceneBeingBuilt(false);
    StopContentLog();
    if (exception != nullptr)
    {
        Fail("the content failed: %s", DescribeException(exception));
        // The likely cause of a null shader.
        if (!record.shadersNotFound.empty())
        {
            std::string names;
            for (const std::string& name : record.shadersNotFound)
                names += (names.empty() ? "\"" : ", \"") + name + "\"";
            Fail("Shader.Find found no shader named %s while the content built", names);
        }
        return false;
    }
    EndContentScene();
    return true;
}
}

int main(int argc, char** argv)
{
    if (!ParseOptions(argc, argv))
    {
        fprintf(stderr, "usage: KestoDataBuilder DATA -content CONTENT.dll -contentdir DIR... [-assembly NAME.dll]... [-option NAME=VALUE]... [-log FILE]\n");
        return 2;
    }
    StartBuilderEngine();
    MonoManager* scripting = StartScripting();
    if (scripting == nullptr)
        return Fail("the scripting runtime did not start over %s/Managed", GetContentRecord().options.data);
    // No game code runs while the content is made.
    MonoBehaviour::SetLifecycleMessagesEnabled(false);
    const std::string content = GetContentRecord().options.content;
    const std::string builder = content.substr(0, content.find_last_of('/') + 1) + "KestoDataBuilder.dll";
    MonoAssembly* builderAssembly = mono_domain_assembly_open(mono_domain_get(), builder.c_str());
    if (builderAssembly == nullptr)
        return Fail("cannot load %s", builder);
    if (!GetContentRecord().options.log.empty() && !OpenBuilderLog(GetContentRecord().options.log))
        return Fail("cannot write the log %s", GetContentRecord().options.log);
    PrepareBuiltinResources();
    StartLiveRenderSettings();
    if (!RunContent(mono_assembly_get_image(builderAssembly)) || !WriteContent(*scripting))
        return 1;
    printf("KestoDataBuilder: wrote %s (%zu scenes)\n", GetContentRecord().options.data.c_str(), GetContentRecord().scenes.size());
    fflush(stdout);
    // Nothing of this process is kept.
    _Exit(0);
}
