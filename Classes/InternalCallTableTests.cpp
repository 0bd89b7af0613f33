// The engine assembly's internal calls against the registration table the player builds: a
// declared call without a registration fails only at its first call, a registration without a
// declaration is silently unused, and a name registered twice keeps only the later function.
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Classes/ProcessEntry.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include <mono/metadata/tokentype.h>

namespace
{
// As the player does before the runtime starts.
const bool s_Added = (AddShellInternalCallRegistrations(), true);

// The class part of an internal-call name: "Namespace.Outer/Inner".
std::string QualifiedName(MonoClass* klass)
{
    std::string name = mono_class_get_name(klass);
    if (MonoClass* outer = mono_class_get_nesting_type(klass))
        return QualifiedName(outer) + "/" + name;
    std::string space = mono_class_get_namespace(klass);
    return space.empty() ? name : space + "." + name;
}

std::set<std::string> DeclaredInternalCalls(MonoImage* image)
{
    std::set<std::string> names;
    int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    for (int row = 2; row <= rows; ++row) // row 1 is the module type
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | row);
        if (klass == nullptr)
            continue;
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            uint32_t implementation = 0;
            mono_method_get_flags(method, &implementation);
            if ((implementation & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) != 0)
                names.insert(QualifiedName(klass) + "::" + mono_method_get_name(method));
        }
    }
    return names;
}

// Registered names without a signature part, each with the functions registered under it.
std::map<std::string, std::set<const void*>> RegisteredInternalCalls()
{
    std::map<std::string, std::set<const void*>> calls;
    ForEachRegisteredInternalCall([](const RegisteredInternalCall& call, void* userData) {
        std::string name = call.name;
        name = name.substr(0, name.find('('));
        (*static_cast<std::map<std::string, std::set<const void*>>*>(userData))[name].insert(call.function);
    }, &calls);
    return calls;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Registered ahead of their managed properties, whose component classes don't exist yet.
const std::set<std::string>& AwaitingDeclaration()
{
    static const std::set<std::string> names = [] {
        std::set<std::string> all {"KestoEngine.GameObject::PlayAnimation"};
        for (const char* accessor : {"animation", "audio", "camera", "collider", "constantForce", "guiElement", "guiText",
                 "guiTexture", "hingeJoint", "light", "networkView", "particleEmitter", "particleSystem", "renderer", "rigidbody"})
        {
            all.insert(std::string("KestoEngine.Component::get_") + accessor);
            all.insert(std::string("KestoEngine.GameObject::get_") + accessor);
        }
        return all;
    }();
    return names;
}

std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "\n  " + name;
    return text;
}
} // namespace

TEST(InternalCallTable, EveryDeclaredCallIsRegisteredOnceAndEveryRegistrationIsDeclared)
{
    ASSERT_TRUE(s_Added);
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoImage* engine = GetMonoManager().GetEngineImage();
    ASSERT_NE(nullptr, engine);
    std::set<std::string> declared = DeclaredInternalCalls(engine);
    ASSERT_FALSE(declared.empty());
    std::map<std::string, std::set<const void*>> registered = RegisteredInternalCalls();

    std::vector<std::string> missing;
    for (const std::string& name : declared)
        if (registered.find(name) == registered.end())
            missing.push_back(name);
    EXPECT_TRUE(missing.empty()) << missing.size() << " declared internal calls have no registration:" << Listed(missing);

    std::vector<std::string> twice;
    std::vector<std::string> undeclared;
    for (const auto& entry : registered)
    {
        if (entry.second.size() > 1)
            twice.push_back(entry.first);
        // Test probes register calls of the test assembly; the runtime additions name class
        // library types.
        bool engineName = StartsWith(entry.first, "KestoEngine.") || StartsWith(entry.first, "KestoEngineInternal.");
        bool awaited = AwaitingDeclaration().count(entry.first) != 0;
        if (engineName && !awaited && declared.find(entry.first) == declared.end())
            undeclared.push_back(entry.first);
    }
    std::vector<std::string> nowDeclared;
    for (const std::string& name : AwaitingDeclaration())
        if (declared.count(name) != 0)
            nowDeclared.push_back(name);
    EXPECT_TRUE(nowDeclared.empty()) << "declared now, take them off the awaiting list:" << Listed(nowDeclared);
    EXPECT_TRUE(twice.empty()) << "registered with different functions:" << Listed(twice);
    EXPECT_TRUE(undeclared.empty()) << undeclared.size() << " registrations name no declared internal call:" << Listed(undeclared);
}
