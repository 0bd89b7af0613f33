/*
 * Checks what a MonoScript records about its managed class: script type, cached method table with
 * its error messages, names, serialized layout, registry searches and remote-call registration.
 * Each test makes scripts from class names with the fixture's MakeScript and then reads them back
 * through GetScriptType, GetScriptCache or the search functions. The manager's script set and the
 * registration hook are shared beyond a single test, so the search test empties the set at both
 * ends and the remote-call test sets the hook back to null.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"

using namespace ScriptingTests;

namespace
{
class MonoScriptRecords : public ScriptComponentFixture
{
};

// Looks at direct children only, so a field nested deeper gives null. The first match is returned
// if a name occurs twice.
const TypeTree* Child(const TypeTree& tree, const char* name)
{
    for (const TypeTree& child : tree.m_Children)
        if (child.m_Name == name)
            return &child;
    return nullptr;
}
}

TEST_F(MonoScriptRecords, FaultySignaturesAreReportedOnceAndTheirEntriesStayEmpty)
{
    // Capturing has to begin before the script is made, or signature errors logged on the way
    // would be missing from the counts below.
    ScriptingLogCapture capture;
    MonoScript* script = MakeScript("BadSignatures");
    // Faulty signatures do not change the script's type: the class still counts as a
    // MonoBehaviour.
    ASSERT_EQ(kScriptTypeMonoBehaviourDerived, script->GetScriptType());
    const MonoScriptCache& cache = *script->GetScriptCache();

    struct Case
    {
        const char* message;
        int count;
    };
    // Start() is expected twice because the fixed table lists the name Start at two entries,
    // kPlainStart and kStart. Update and the other rejected names have one entry each and so one
    // message.
    const Case cases[] = {
        { "Script error: Start() can not take parameters.", 2 },
        { "Script error: Update() can not be a coroutine.", 1 },
        { "Script error: OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function will be ignored.", 1 },
        { "Script error: OnSerializeNetworkView.\nThe function must have exactly 2 parameters.\nThe function will be ignored.", 1 },
        { "Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\nThe message will be ignored.", 1 },
        { "Script error: OnTriggerExit\nThe message must have 0 or 1 parameters.\nThe message will be ignored.", 1 },
        { "Script error: OnApplicationQuit\nThe message may not have any parameters.\nThe message will be ignored.", 1 },
        { "Script error: OnTriggerStay\nThis message parameter has to be of type: Collider\nThe message will be ignored.", 1 },
        // Accepted: the message's class, System.Object, a base class of the passed object, the
        // primitive kinds.
        { "OnCollisionExit", 0 },
        { "OnCollisionStay", 0 },
        { "OnTriggerEnter", 0 },
        { "OnApplicationPause", 0 },
        { "OnLevelWasLoaded", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.count, capture.Count(c.message)) << c.message;
    // Covers everything captured, not just the messages listed above, so a stray warning or plain
    // log line fails the test too.
    for (const ScriptingLogCapture::Entry& entry : capture.Entries())
        EXPECT_EQ(kLogTypeError, entry.type) << entry.message;

    // A rejected method leaves null in its entry. Both Start entries are checked, since the one
    // faulty method would have filled both.
    for (int entry : { kPlainStart, kStart, kUpdate, kRenderImageFilter, kSerializeNetView })
        EXPECT_EQ(nullptr, cache.methods[entry]) << entry;
    MessageHandler& handler = GetMessageHandler();
    // The fixed methods come first in the cache and the engine's messages follow, one slot per
    // message ID. With twenty fixed methods, the message with ID 3 is found at index 23.
    auto messageEntry = [&](const MessageIdentifier& message) { return cache.methods[kScriptMethodCount + message.messageID]; };
    EXPECT_EQ(nullptr, messageEntry(kOnCollisionEnter));
    EXPECT_EQ(nullptr, messageEntry(kOnTriggerExit));
    EXPECT_EQ(nullptr, messageEntry(kOnApplicationQuit));
    EXPECT_EQ(nullptr, messageEntry(kOnTriggerStay));
    EXPECT_NE(nullptr, messageEntry(kOnCollisionExit));
    EXPECT_NE(nullptr, messageEntry(kOnCollisionStay));
    EXPECT_NE(nullptr, messageEntry(kOnTriggerEnter));
    EXPECT_NE(nullptr, messageEntry(kOnApplicationPause));
    EXPECT_NE(nullptr, messageEntry(kOnLevelWasLoaded));
    // No slot is left out or added: the size is the fixed part plus the handler's message count,
    // even when most messages have no method.
    EXPECT_EQ(size_t(kScriptMethodCount + handler.GetMessageCount()), cache.methods.size());
}

TEST_F(MonoScriptRecords, TheFixedMethodTableHasTwentyEntriesInOrder)
{
    // Start and Main stand at indexes 4 and 5 and again at 10 and 11. The position is the entry
    // number, so a name inserted in the middle shifts all that follow.
    const char* const expected[] = { "Update", "LateUpdate", "FixedUpdate", "Awake", "Start", "Main", "OnRenderObject",
        "OnEnable", "OnDisable", "OnDisableINTERNAL", "Start", "Main", "OnRenderImage", "OnDrawGizmos", "OnGUI",
        "OnValidate", "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead" };
    // The loop runs to kScriptMethodCount, so an entry added to the table needs its name in the
    // array above as well.
    for (int entry = 0; entry < kScriptMethodCount; entry++)
        EXPECT_STREQ(expected[entry], GetScriptMethodName(entry)) << entry;

    // Plain Start and Main fill both their entries.
    MonoScript* script = MakeScript("Lifecycle");
    const MonoScriptCache& cache = *script->GetScriptCache();
    EXPECT_EQ(cache.methods[kPlainStart], cache.methods[kStart]);
    EXPECT_EQ(cache.methods[kPlainMain], cache.methods[kMain]);
    EXPECT_NE(nullptr, cache.methods[kStart]);
    EXPECT_NE(nullptr, cache.FindMethod("OnDestroy"));
    EXPECT_EQ(nullptr, cache.FindMethod("Absent"));
}

TEST_F(MonoScriptRecords, ScriptTypesByClass)
{
    struct Case
    {
        const char* className;
        int type;
    };
    // MakeScript yields a script object even for a class that cannot be used; the reason is kept
    // as the script type. The number after the backtick is .NET's count of type parameters.
    const Case cases[] = {
        { "Lifecycle", kScriptTypeMonoBehaviourDerived },
        { "ScriptableThing", kScriptTypeScriptableObjectDerived },
        { "NotAScript", kScriptTypeClassNotDerived },
        { "Vanished", kScriptTypeClassNotFound },
        { "AbstractScript", kScriptTypeClassIsAbstract },
        { "GenericScript`1", kScriptTypeClassIsGeneric },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type, MakeScript(c.className)->GetScriptType()) << c.className;
    // Made straight from the class ID and never given a class, so it keeps its initial type. It is
    // not put on m_Made, so the test destroys it itself.
    MonoScript* unbuilt = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
    EXPECT_EQ(kScriptTypeNotInitialized, unbuilt->GetScriptType());
    DestroySingleObject(unbuilt);
}

TEST_F(MonoScriptRecords, NamesAndTheStoredLayout)
{
    MonoScript* script = MakeScript("Lifecycle");
    EXPECT_EQ("KestoScripts.Lifecycle", script->GetScriptFullClassName());
    // With an empty namespace the full name is the bare class name, without a leading dot.
    script->SetNames("Lifecycle", "", "KestoTestScripts.dll");
    EXPECT_EQ("Lifecycle", script->GetScriptFullClassName());
    EXPECT_TRUE(script->IsKeptOutOfDependencyWalk());

    // A script made for a class names its assembly by display name, and is found again.
    MonoClass* klass = GetTestClass("KestoScripts", "OnlyStart");
    ASSERT_NE(nullptr, klass);
    MonoScript* made = CreateMonoScriptForClass(klass);
    // This script does not come from MakeScript, so its ID is put on the fixture's list by hand.
    m_Made.push_back(made->GetInstanceID());
    // A find result of 0 means that the display name begins with the simple assembly name; the
    // version part follows after a comma.
    EXPECT_EQ(0u, made->GetAssemblyName().find("KestoTestScripts")) << made->GetAssemblyName();
    EXPECT_NE(EngineString::npos, made->GetAssemblyName().find(", Version=")) << made->GetAssemblyName();
    EXPECT_EQ(klass, made->GetClass());
    EXPECT_EQ(made, FindMonoScriptForClass(klass));
    EXPECT_EQ(made, FindMonoScriptByFullName("OnlyStart", "KestoScripts", made->GetAssemblyName().c_str()));
    // The namespace takes part in the match: the right class and assembly with an empty namespace
    // find nothing.
    EXPECT_EQ(nullptr, FindMonoScriptByFullName("OnlyStart", "", made->GetAssemblyName().c_str()));

    TypeTree tree;
    GenerateTypeTree(*script, tree, 0);
    EXPECT_EQ("MonoScript", tree.m_Type);
    EXPECT_EQ(4, tree.m_Version);
    EXPECT_EQ(nullptr, Child(tree, "m_Script"));
    EXPECT_EQ(nullptr, Child(tree, "m_PathName"));
    const char* const names[] = { "m_Name", "m_ExecutionOrder", "m_PropertiesHash", "m_ClassName", "m_Namespace", "m_AssemblyName", "m_IsEditorScript" };
    std::vector<const TypeTree*> children;
    for (const TypeTree& child : tree.m_Children)
        children.push_back(&child);
    // This must be an assert, because the fixed indexes below would read past the end of the
    // vector if a child were missing.
    ASSERT_EQ(7u, children.size());
    for (size_t i = 0; i < 7; i++)
        EXPECT_EQ(names[i], children[i]->m_Name);
    EXPECT_EQ("SInt32", children[1]->m_Type);
    EXPECT_EQ("UInt32", children[2]->m_Type);
    // Children 1 to 5, from m_ExecutionOrder to m_AssemblyName, must have the value 16 in the low
    // five bits of the flag; the mask drops any higher bits. The last child, m_IsEditorScript, has
    // 1 there instead.
    for (size_t i = 1; i < 6; i++)
        EXPECT_EQ(16, children[i]->m_MetaFlag & 0x1F) << names[i];
    EXPECT_EQ(1, children[6]->m_MetaFlag & 0x1F);
}

TEST_F(MonoScriptRecords, SearchesEraseScriptsThatAreGone)
{
    MonoManager::ScriptSet& scripts = GetMonoManager().GetScripts();
    scripts.clear();
    MonoScript* first = MakeScript("Lifecycle");
    MonoScript* second = MakeScript("OnlyStart");
    RegisterMonoScript(*first);
    RegisterMonoScript(*second);
    // A repeated registration must not add a second entry, so three calls leave two scripts.
    RegisterMonoScript(*second);
    ASSERT_EQ(2u, scripts.size());
    EXPECT_EQ(second, FindMonoScriptByClassName("OnlyStart"));

    DestroySingleObject(first);
    // The search comes before the size check on purpose: looking for the destroyed script is what
    // drops its entry, taking the size from 2 to 1.
    EXPECT_EQ(nullptr, FindMonoScriptByClassName("Lifecycle"));
    EXPECT_EQ(1u, scripts.size());
    EXPECT_EQ(second, FindMonoScriptByClassName("OnlyStart"));
    scripts.clear();
}

TEST_F(MonoScriptRecords, MethodsMarkedAsRemoteProceduresAreRegisteredByName)
{
    // The hook's lambda captures nothing and can reach the list only because it is static. A
    // static keeps its contents if the test is repeated in one process, hence the clear.
    static std::vector<std::string> names;
    names.clear();
    SetRemoteCallRegistrationHook([](const char* name) { names.push_back(name); });
    MakeScript("RemoteCalls");
    MakeScript("Receiver");
    SetRemoteCallRegistrationHook(nullptr);
    // With the hook back at null, making the same script again must add no names, so the count
    // stays at 2.
    MakeScript("RemoteCalls");
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("Fire", names[0]);
    EXPECT_EQ("Heal", names[1]);
}
