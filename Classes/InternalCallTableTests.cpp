// The engine assembly's internal calls against the registration table the player builds: a
// declared call without a registration fails only at its first call, a registration without a
// declaration is silently unused, and a name registered twice keeps only the later function.
// The table is the one of the real start-up: the player runs through KestoMain in a child
// process and the check runs on its first frame.
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include <mono/metadata/tokentype.h>

namespace
{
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

// Registered names without a signature part, each with how often it was registered.
std::map<std::string, int> RegisteredInternalCalls()
{
    std::map<std::string, int> calls;
    ForEachRegisteredInternalCall([](const RegisteredInternalCall& call, void* userData) {
        std::string name = call.name;
        name = name.substr(0, name.find('('));
        ++(*static_cast<std::map<std::string, int>*>(userData))[name];
    }, &calls);
    return calls;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Registered ahead of their managed members. Entries only leave this list; it is empty now that
// every registered call has its managed declaration.
const std::set<std::string>& AwaitingDeclaration()
{
    static const std::set<std::string> names;
    return names;
}

std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "\n  " + name;
    return text;
}
// Every difference between the engine image's declarations and the registrations; empty when
// they agree.
std::string CheckTheTable()
{
    MonoImage* engine = GetMonoManager().GetEngineImage();
    if (engine == nullptr)
        return "the player has no engine assembly";
    std::set<std::string> declared = DeclaredInternalCalls(engine);
    if (declared.empty())
        return "the engine assembly declares no internal call";
    std::map<std::string, int> registered = RegisteredInternalCalls();

    std::vector<std::string> missing;
    for (const std::string& name : declared)
        if (registered.find(name) == registered.end())
            missing.push_back(name);
    std::vector<std::string> twice;
    std::vector<std::string> undeclared;
    for (const auto& entry : registered)
    {
        if (entry.second > 1)
            twice.push_back(entry.first);
        // The runtime additions name class library types.
        bool engineName = StartsWith(entry.first, "KestoEngine.") || StartsWith(entry.first, "KestoEngineInternal.");
        bool awaited = AwaitingDeclaration().count(entry.first) != 0;
        if (engineName && !awaited && declared.find(entry.first) == declared.end())
            undeclared.push_back(entry.first);
    }
    std::vector<std::string> nowDeclared;
    for (const std::string& name : AwaitingDeclaration())
        if (declared.count(name) != 0)
            nowDeclared.push_back(name);
    std::string problems;
    if (!missing.empty())
        problems += std::to_string(missing.size()) + " declared internal calls have no registration:" + Listed(missing) + "\n";
    if (!nowDeclared.empty())
        problems += "declared now, take them off the awaiting list:" + Listed(nowDeclared) + "\n";
    if (!twice.empty())
        problems += "registered more than once:" + Listed(twice) + "\n";
    if (!undeclared.empty())
        problems += std::to_string(undeclared.size()) + " registrations name no declared internal call:" + Listed(undeclared) + "\n";
    return problems;
}

std::string s_Problems = "the scripts were not loaded by the last frame\n";

int ReportTheProblems()
{
    fprintf(stderr, "%s", s_Problems.empty() ? "internal-call table checked\n" : s_Problems.c_str());
    return s_Problems.empty() ? 0 : 1;
}

// Never returns: the check runs on the first frame that has the scripts loaded, and the player
// then quits by itself after its third frame.
void RunThePlayerAndCheckItsTable()
{
    static bool s_Checked = false;
    RunSamplePlayerWithFrameHookAndExit(
        ::testing::TempDir() + "internal-call-table.log", 3,
        [](unsigned long long) {
            if (s_Checked || GetMonoManager().GetEngineImage() == nullptr)
                return;
            s_Checked = true;
            s_Problems = CheckTheTable();
        },
        {}, &ReportTheProblems);
}
} // namespace

TEST(InternalCallTable, ThePlayersDeclaredCallsAreEachRegisteredOnceAndEveryRegistrationIsDeclared)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunThePlayerAndCheckItsTable(), ::testing::ExitedWithCode(0), "internal-call table checked");
}
