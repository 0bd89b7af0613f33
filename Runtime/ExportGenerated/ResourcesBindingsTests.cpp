/*
 * Tests the folder rule on its own, and then the Resources calls through the managed methods, so
 * that the registration and the argument passing are exercised as well. The fixture builds a real
 * resource manager by writing its serialized form into a byte buffer and reading it back, then
 * installs it as the global manager that the bindings ask for. Its entries mix textures, a game
 * object with a script, a path shared by three objects and an id that can't be loaded. The
 * expected counts in the tests follow directly from that table, so a new entry changes them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ExportGenerated/ResourcesBindings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

// Covers each way through the rule: equal, prefix before a slash, query ending in a slash, empty
// query, upper-case query, and prefixes that stop inside a name. "textures/her" against
// "textures/hero" shows that part of a file name is not a match.
TEST(ResourcePaths, FolderRuleTable)
{
    struct Case { const char* entry; const char* query; bool matches; };
    const Case cases[] = {
        { "enemies", "enemies", true },
        { "enemies/orc", "enemies", true },
        { "enemiesold", "enemies", false },
        { "enemies/orc", "enemies/", true },
        { "enemies", "enemies/", false },
        { "anything", "", true },
        { "ui/button", "UI", true },
        { "uikit/button", "ui", false },
        { "ui", "uikit", false },
        { "textures/hero", "textures/her", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, ResourcePathMatchesFolder(c.entry, strlen(c.entry), c.query, strlen(c.query)))
            << c.entry << " / " << c.query;
}

namespace
{
// Supplies the script support of its base class plus five textures, one game object with a script,
// and a resource manager that is global for the length of a test.
class ResourcesBindings : public ScriptingTests::ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        ScriptComponentFixture::SetUp();
        for (int i = 0; i < 5; ++i)
        {
            m_Textures[i] = static_cast<Texture2D*>(Object::CreateByClassID(28, 0, kMemTexture, kRegisterNow));
            ASSERT_NE(nullptr, m_Textures[i]);
            // Ids are kept beside the pointers because a test may delete a texture, after which
            // only the id can still be used.
            m_TextureIDs[i] = m_Textures[i]->GetInstanceID();
        }
        m_Player = &MakeGameObject();
        m_Script = AddScript(*m_Player, MakeScript("OnlyStart"));
        ASSERT_NE(nullptr, m_Script);

        m_Resources = static_cast<ResourceManager*>(Object::CreateByClassID(147, 0, kMemBaseObject, kRegisterNow));
        ASSERT_NE(nullptr, m_Resources);
        // Order matters among equal paths: the game object comes first under "textures/hero", so a
        // request for the base type gets it, while a request for a texture must pass over it. The
        // player is listed under two paths and so is counted twice by LoadAll.
        const std::pair<const char*, int32_t> entries[] = {
            { "textures/hero", m_Player->GetInstanceID() },
            { "textures/hero", m_Textures[0]->GetInstanceID() },
            { "textures/hero", m_Textures[1]->GetInstanceID() },
            { "ui", m_Textures[2]->GetInstanceID() },
            { "ui/button", m_Textures[3]->GetInstanceID() },
            { "uikit/button", m_Textures[4]->GetInstanceID() },
            { "prefabs/player", m_Player->GetInstanceID() },
            { "gone", 123456 },
        };
        // The layout is an entry count, then for each entry the path length, the path bytes,
        // padding, the instance id and a zero, and finally an empty dependency list.
        dynamic_array<uint8_t> bytes;
        Int(bytes, int32_t(sizeof(entries) / sizeof(entries[0])));
        for (const auto& entry : entries)
        {
            Int(bytes, int32_t(strlen(entry.first)));
            for (const char* c = entry.first; *c; ++c)
                bytes.push_back(uint8_t(*c));
            // Pads to four bytes: "textures/hero" has 13 characters and gets 3 zeros. Testing the
            // total size works because everything written before the path is a multiple of four.
            while (bytes.size() % 4)
                bytes.push_back(0);
            Int(bytes, entry.second);
            Int(bytes, 0);
        }
        Int(bytes, 0); // no dependencies
        MemoryCacheReader source(bytes);
        BinaryReadTransfer reader(0);
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        m_Resources->VirtualTransferRead(reader);
        // Installed only once it is filled, since the bindings fetch the manager anew on each
        // call.
        SetManagerByIndex(kResourceManager, m_Resources);
    }

    void TearDown() override
    {
        // The global slot is cleared before the manager is destroyed, so that it never points at a
        // deleted object.
        SetManagerByIndex(kResourceManager, nullptr);
        DestroySingleObject(m_Resources);
        // Looked up by id, as the unload test has already deleted one of the textures.
        for (int32_t id : m_TextureIDs)
            if (Object* texture = Object::FindByInstanceID(id))
                DestroySingleObject(texture);
        ScriptComponentFixture::TearDown();
    }

    // Writes the lowest byte first: 123456 is 0x1E240 and becomes 40 E2 01 00. The cast to
    // unsigned keeps the shift well defined for negative ids.
    static void Int(dynamic_array<uint8_t>& bytes, int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
    }

    static MonoObject* TypeOf(MonoClass* klass)
    {
        return (MonoObject*)mono_type_get_object(mono_domain_get(), mono_class_get_type(klass));
    }

    // Resources.<name>(args); the exception, when one was raised, in *raised.
    static MonoObject* Call(const char* name, int count, void** args, MonoObject** raised = nullptr)
    {
        // Finds the static method by name and parameter count, as overloads share a name. The
        // parameter types aren't compared, so the caller must pass arguments that fit the overload
        // found.
        MonoClass* resources = mono_class_from_name(GetMonoManager().GetEngineImage(), "KestoEngine", "Resources");
        MonoMethod* method = nullptr;
        void* iterator = nullptr;
        while (MonoMethod* candidate = mono_class_get_methods(resources, &iterator))
            if (strcmp(mono_method_get_name(candidate), name) == 0
                && (int)mono_signature_get_param_count(mono_method_signature(candidate)) == count)
                method = candidate;
        EXPECT_NE(nullptr, method) << name;
        MonoObject* exception = nullptr;
        MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, args, &exception) : nullptr;
        // A caller that passes no place for the exception thereby states that none is expected,
        // and the test fails if one comes.
        if (raised != nullptr)
            *raised = exception;
        else
            EXPECT_EQ(nullptr, exception) << name;
        return result;
    }

    MonoObject* Load(const char* path, MonoClass* klass, MonoObject** raised = nullptr)
    {
        // A null class becomes a null type argument, which is how the exception path is reached.
        void* args[] = { mono_string_new(mono_domain_get(), path), klass != nullptr ? TypeOf(klass) : nullptr };
        return Call("Load", 2, args, raised);
    }

    int LoadAllCount(const char* path, MonoClass* klass)
    {
        void* args[] = { mono_string_new(mono_domain_get(), path), TypeOf(klass) };
        MonoArray* all = (MonoArray*)Call("LoadAll", 2, args);
        // Returns -1 for a null array, so that it can't be mistaken for an empty one.
        return all != nullptr ? (int)mono_array_length(all) : -1;
    }

    MonoClass* TextureClass() { return ClassIDToScriptingClass(28); }
    MonoClass* ObjectClass() { return ClassIDToScriptingClass(0); }
    MonoClass* ScriptClass() { return mono_class_from_name(ScriptingTests::GetTestImage(), "KestoScripts", "OnlyStart"); }

    Texture2D* m_Textures[5] = {};
    int32_t m_TextureIDs[5] = {};
    Kesto::GameObject* m_Player = nullptr;
    MonoBehaviour* m_Script = nullptr;
    ResourceManager* m_Resources = nullptr;
};
} // namespace

// Checks identity, not just type: the wrapper returned must be the very one that belongs to the
// expected object.
TEST_F(ResourcesBindings, LoadTakesTheFirstEntryOfTheTypeOrAGameObjectsComponent)
{
    EXPECT_EQ(ScriptingObjectOfObject(m_Textures[0]), Load("Textures/HERO", TextureClass())) << "case does not matter";
    EXPECT_EQ(ScriptingObjectOfObject(m_Player), Load("textures/hero", ObjectClass()));
    EXPECT_EQ(m_Script->GetInstance(), Load("prefabs/player", ScriptClass()));
    // The path exists, but the game object is no texture and has no component of that type, so the
    // result is null without an exception.
    EXPECT_EQ(nullptr, Load("prefabs/player", TextureClass()));
    EXPECT_EQ(nullptr, Load("gone", ObjectClass())) << "an entry that cannot be loaded is skipped";
    EXPECT_EQ(nullptr, Load("missing", ObjectClass()));

    MonoObject* raised = nullptr;
    EXPECT_EQ(nullptr, Load("textures/hero", nullptr, &raised));
    ASSERT_NE(nullptr, raised);
    EXPECT_STREQ("NullReferenceException", mono_class_get_name(mono_object_get_class(raised)));
    MonoString* message = nullptr;
    // Reads the exception's private message field directly, which avoids invoking a managed
    // property.
    MonoClassField* field = mono_class_get_field_from_name(mono_get_exception_class(), "_message");
    if (field != nullptr)
        mono_field_get_value(raised, field, &message);
    ASSERT_NE(nullptr, message);
    char* text = mono_string_to_utf8(message);
    EXPECT_STREQ("(null)", text);
    // mono_string_to_utf8 allocates the copy, and the caller has to free it.
    mono_free(text);
}

TEST_F(ResourcesBindings, LoadAllTakesTheFolderAndItsSubfolders)
{
    // Eight entries less "gone", which can't be loaded, leave seven.
    EXPECT_EQ(7, LoadAllCount("", ObjectClass())) << "every entry that loads";
    EXPECT_EQ(2, LoadAllCount("ui", TextureClass())) << "ui and ui/button, not uikit/button";
    // With the slash, "ui" itself is shorter than the query and drops out, leaving only
    // "ui/button".
    EXPECT_EQ(1, LoadAllCount("ui/", TextureClass()));
    EXPECT_EQ(2, LoadAllCount("", ScriptClass())) << "the player's component, once per entry";
    EXPECT_EQ(0, LoadAllCount("nothing", ObjectClass()));
    void* args[] = { TypeOf(TextureClass()) };
    MonoArray* all = (MonoArray*)Call("FindObjectsOfTypeAll", 1, args);
    ASSERT_NE(nullptr, all);
    // A lower bound, because the search covers all loaded textures and not just the five made
    // here.
    EXPECT_GE((int)mono_array_length(all), 5);
}

TEST_F(ResourcesBindings, UnloadAssetDropsAssetsButRefusesGameObjects)
{
    // A null asset must be ignored without an exception.
    void* none[] = { nullptr };
    Call("UnloadAsset", 1, none);

    LogCapture log;
    void* player[] = { ScriptingObjectOfObject(m_Player) };
    Call("UnloadAsset", 1, player);
    EXPECT_TRUE(log.Contains("UnloadAsset only unloads assets"));
    EXPECT_TRUE(Alive(m_Player->GetInstanceID()));
    void* component[] = { m_Script->GetInstance() };
    Call("UnloadAsset", 1, component);
    EXPECT_TRUE(Alive(m_Script->GetInstanceID()));
    // The id is taken before the call so that the check afterwards doesn't depend on the manager's
    // pointer.
    const int32_t managerID = m_Resources->GetInstanceID();
    void* manager[] = { ScriptingObjectOfObject(m_Resources) };
    ASSERT_NE(nullptr, manager[0]);
    Call("UnloadAsset", 1, manager);
    EXPECT_TRUE(log.Contains("UnloadAsset can't unload the engine's managers"));
    ASSERT_TRUE(Alive(managerID));

    // The wrapper is fetched before the unload, since the test then checks that the surviving
    // managed object has lost its native pointer.
    MonoObject* wrapper = ScriptingObjectOfObject(m_Textures[1]);
    void* texture[] = { wrapper };
    Call("UnloadAsset", 1, texture);
    EXPECT_FALSE(Alive(m_TextureIDs[1]));
    EXPECT_EQ(nullptr, GetCachedPtrOfScriptingObject(wrapper));

    MonoObject* operation = Call("UnloadUnusedAssets", 0, nullptr);
    ASSERT_NE(nullptr, operation);
    EXPECT_STREQ("AsyncOperation", mono_class_get_name(mono_object_get_class(operation)));
}
