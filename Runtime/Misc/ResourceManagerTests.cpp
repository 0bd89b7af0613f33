/*
 * Tests reading, lookup, sorting and dependency walks of the resource manager, and the table of
 * built-in resources. The first fixture feeds hand-built byte streams to a fresh manager, so the
 * order of the writes in ResourceStream has to match the order in which ResourceManager::Transfer
 * reads. The second registers the classes that are still missing and sets up a persistent manager
 * before the table is filled. Log captures tell silent failures from those that must report an
 * error.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct Pair { const char* key; int32_t id; };
struct Dependency { int32_t object; std::vector<int32_t> dependencies; };

// Layout: the pair count, then key and object for each pair, then the dependency count, then for
// each one its object, the length of its list and the list itself.
TestBytes ResourceStream(const std::vector<Pair>& pairs, const std::vector<Dependency>& dependencies)
{
    TestStream t;
    t.Int(int32_t(pairs.size()));
    for (const Pair& p : pairs)
        t.String(p.key).PPtr(p.id);
    t.Int(int32_t(dependencies.size()));
    for (const Dependency& d : dependencies)
    {
        t.PPtr(d.object).Int(int32_t(d.dependencies.size()));
        for (int32_t id : d.dependencies)
            t.PPtr(id);
    }
    return t.bytes;
}

class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestClassesRegistered({ &RegisterClass_ResourceManager, &RegisterClass_InputManager });
        resources = NewTestObject<ResourceManager>();
        ASSERT_NE(resources, nullptr);
    }
    void TearDown() override { DestroySingleObject(resources); }

    // Flattens a range to instance IDs in iteration order, so one comparison checks both which
    // entries were found and their order.
    std::vector<int32_t> IDs(ResourceManager::range range)
    {
        std::vector<int32_t> ids;
        for (ResourceManager::iterator i = range.first; i != range.second; ++i)
            ids.push_back(i->second.GetInstanceID());
        return ids;
    }
    ResourceManager* resources = nullptr;
};
} // namespace

TEST_F(ResourceManagerTest, PathLookupsAreLowerCasedAndKeepFileOrder)
{
    // The two "a/b" entries come as 12 before 11, so a container that ordered equal keys by ID
    // would fail here.
    ASSERT_TRUE(ReadObjectFrom(*resources, ResourceStream({ { "a/c", 30 }, { "a/b", 12 }, { "a/b", 11 }, { "A/B", 99 } }, {})));
    // "A/B" is lowered to "a/b" and gives 12 and 11; entry 99, stored under the upper-case key,
    // stays out of reach of path lookups.
    EXPECT_EQ(IDs(resources->GetPathRange("A/B")), (std::vector<int32_t>{ 12, 11 }));
    EXPECT_EQ(IDs(resources->GetPathRange("a/b")), (std::vector<int32_t>{ 12, 11 }));
    EXPECT_EQ(IDs(resources->GetPathRange("a/C")), (std::vector<int32_t>{ 30 }));
    // Whole keys are compared, so the folder part "a" does not match "a/b" or "a/c".
    EXPECT_TRUE(IDs(resources->GetPathRange("a")).empty());
    // Keys sort as bytes: the upper-case key first, then a/b and a/c.
    EXPECT_EQ(IDs(resources->GetAll()), (std::vector<int32_t>{ 99, 12, 11, 30 }));
    // Only the ASCII letters change; the two bytes above 127 come through as they are.
    EXPECT_EQ(ToLower("Ab-Z_\xC3\x84"), "ab-z_\xC3\x84");

    // Written back in key order and read again the same.
    TestBytes written = WriteObject(*resources);
    EXPECT_TRUE(SameBytes(written, ResourceStream({ { "A/B", 99 }, { "a/b", 12 }, { "a/b", 11 }, { "a/c", 30 } }, {})));
}

TEST_F(ResourceManagerTest, DependenciesAreSortedAndPreloadEndsOnCycles)
{
    InputManager* a = NewTestObject<InputManager>();
    InputManager* b = NewTestObject<InputManager>();
    InputManager* c = NewTestObject<InputManager>();
    int32_t ia = a->GetInstanceID(), ib = b->GetInstanceID(), ic = c->GetInstanceID();
    // c depends on itself and on a; a and b depend on each other; 777 cannot be loaded but is
    // still walked.
    ASSERT_TRUE(ReadObjectFrom(*resources, ResourceStream({ { "x", ic } },
        { { ic, { ic, ia, 777 } }, { ib, { ia } }, { ia, { ib, ic } }, { 777, { ib } } })));
    const ResourceManager::Dependencies& deps = resources->GetDependentAssets();
    ASSERT_EQ(deps.size(), 4u);
    // The lists were written in the order c, b, a, 777, so ascending IDs show that reading sorted
    // them.
    for (size_t i = 1; i < deps.size(); ++i)
        EXPECT_LT(deps[i - 1].m_Object.GetInstanceID(), deps[i].m_Object.GetInstanceID());
    // From c the walk skips c itself, goes to a and on to b, whose a is already visited, and then
    // to 777, whose b is visited too. Returning at all is what is checked.
    resources->PreloadDependencies(ic);
    resources->PreloadDependencies(ia);
    resources->PreloadDependencies(12345); // no entry
    DestroySingleObject(a);
    DestroySingleObject(b);
    DestroySingleObject(c);

    TestStream bad;
    // Announces five dependency lists and then ends, so the read has to fail instead of accepting
    // a short stream.
    bad.Int(1).String("x").PPtr(1).Int(5);
    EXPECT_FALSE(ReadObjectFrom(*resources, bad.bytes));
}

namespace
{
class BuiltinResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestClassesRegistered({ &RegisterClass_InputManager });
        // The built-in resources' classes by name.
        for (int classID = 1; classID < kClassCount; ++classID)
            if (Object::FindClassInfo(classID) == nullptr)
                if (RegisterClassFunction* registerClass = GetRegisterClassFunction(classID))
                    registerClass();
        Object::InitializeAllClasses();
        manager = new PathNamePersistentManager(2);
        // The table is reached through a global getter, so it is emptied to keep entries from
        // elsewhere out of the test.
        GetDefaultResourceTable().Clear();
    }
    void TearDown() override
    {
        DestroyDefaultResourceTable();
        delete manager;
    }
    PathNamePersistentManager* manager = nullptr;
};
} // namespace

TEST_F(BuiltinResourcesTest, EmptyBeforeInitializationAndListedAfter)
{
    BuiltinResourceTable& table = GetDefaultResourceTable();
    int shader = Object::GetClassIDByName("Shader");
    ASSERT_GT(shader, 0);
    {
        // The block gives this check a capture of its own, apart from the one used after
        // initialization.
        LogCapture log;
        EXPECT_EQ(table.GetResource(shader, "Internal-Halo.shader"), nullptr);
        EXPECT_EQ(table.GetResource(shader, "Internal-Clear.shader"), nullptr);
        EXPECT_TRUE(log.entries().empty());
    }
    InitializeBuiltinResources();
    EXPECT_TRUE(table.IsEnabled());
    EXPECT_EQ(table.GetResourcePath(), "Library/kesto default resources");
    EXPECT_EQ(table.GetResources().size(), 64u);
    // Equal neighbours are allowed because one name may be listed under several classes, as
    // "Arial.ttf" is.
    for (size_t i = 1; i < table.GetResources().size(); ++i)
        EXPECT_LE(strcmp(table.GetResources()[i - 1].name, table.GetResources()[i].name), 0);

    // The class is part of the key: "Arial.ttf" gives 10100 as a Material, 10102 as a Font and
    // 10103 as a Texture2D.
    struct Case { const char* className; const char* name; int localID; } cases[] = {
        { "Shader", "Internal-Halo.shader", 105 }, { "Material", "Arial.ttf", 10100 }, { "Font", "Arial.ttf", 10102 },
        { "Texture2D", "Arial.ttf", 10103 }, { "Mesh", "Cube.fbx", 10202 }, { "Texture2D", "GameSkin/box.png", 11001 },
        { "Texture2D", "GameSkin/slidert humb hover.png", 11012 }, { "Texture2D", "GameSkin/textfield hover.png", 11026 },
        { "MonoBehaviour", "GameSkin/GameSkin.guiskin", 11000 }, { "MonoScript", "GUISkin", 12001 },
    };
    for (const Case& c : cases)
    {
        const BuiltinResourceTable::Resource* resource = table.Find(Object::GetClassIDByName(c.className), c.name);
        ASSERT_NE(resource, nullptr) << c.name;
        EXPECT_EQ(resource->localIdentifierInFile, c.localID);
        EXPECT_EQ(resource->instanceID, manager->GetInstanceIDForPath("Library/kesto default resources", c.localID));
    }
    // Unlike paths in the resource manager, names here are matched with their case.
    EXPECT_EQ(table.Find(shader, "internal-halo.shader"), nullptr);

    LogCapture log;
    // The name is listed, but as a Mesh; asking for it under another class gives null without a
    // message.
    EXPECT_EQ(table.GetResource(shader, "Cube.fbx"), nullptr);
    EXPECT_TRUE(log.entries().empty());
    // Listed but not in any file here: null with the error.
    EXPECT_EQ(table.GetResource(shader, "Internal-Halo.shader"), nullptr);
    EXPECT_EQ(log.Count("The resource Internal-Halo.shader could not be loaded from the resource file!"), 1);
}

TEST_F(BuiltinResourcesTest, LiveObjectsOfTheRightClassAreReturned)
{
    BuiltinResourceTable table;
    table.SetResourcePath("test resources");
    table.SetEnabled(true);
    table.RegisterResource(7, "Input", "InputManager");
    table.RegisterResource(8, "Other", "InputManager");
    table.Sort();
    const BuiltinResourceTable::Resource* resource = table.Find(13, "Input");
    ASSERT_NE(resource, nullptr);
    // Created under the very instance ID the table gave the entry, so the lookup can return this
    // object although no resource file backs it.
    Object* live = Object::CreateByClassID(13, resource->instanceID, kMemBaseObject, kRegisterNow);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(table.GetResource(13, "Input"), live);
    EXPECT_EQ(table.GetResource<InputManager>("Input"), live);
    EXPECT_EQ(table.GetResource(6, "Input"), nullptr); // not listed under its base class: silent

    // Disabled: only the three early names may be asked for.
    table.SetEnabled(false);
    LogCapture log;
    // The object is still alive here, so the null comes from the table being disabled.
    EXPECT_EQ(table.GetResource(13, "Input"), nullptr);
    EXPECT_TRUE(log.entries().empty());
    DestroySingleObject(live);
}
