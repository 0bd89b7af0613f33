/*
 * Checks how game objects and components are stored, read back, remapped and described as type
 * trees, and how a damaged component list is repaired. Write and Read run an object's own transfer
 * over a byte array, while StreamBuilder lays out the same format by hand, so the two can be
 * compared. Reading repairs nothing, so tests that load crafted bytes call CheckConsistency
 * themselves and then examine the captured log and the list. The fixture destroys the registered
 * objects and clears the global producer hook after each test.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"

using namespace TestObjects;
using Kesto::Component;
using Kesto::GameObject;

namespace
{
typedef dynamic_array<uint8_t> Bytes;

Bytes Write(Object& object)
{
    Bytes bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    object.VirtualTransferWrite(transfer);
    // Has to run before the bytes are returned, since the writer is cached. EXPECT is used because
    // the ASSERT macros need a function that returns void.
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// True means that the reader did not run past the end, not that every byte was used. On false the
// object may hold part of the data.
bool Read(Object& object, const Bytes& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object.VirtualTransferRead(transfer);
    return !transfer.GetCachedReader().IsOutOfBounds();
}

// Builds the bytes of a stored game object by hand.
struct StreamBuilder
{
    Bytes bytes;
    void Int(int32_t v) { Append(&v, 4); }
    void Short(uint16_t v) { Append(&v, 2); }
    void Byte(uint8_t v) { Append(&v, 1); }
    // The length comes first, then the characters without a terminator, then zeros: "Loaded"
    // stores 6, six characters and two zeros, while "Hero" needs no zeros.
    void String(const char* s)
    {
        Int(int32_t(strlen(s)));
        Append(s, strlen(s));
        // Counts from the start of the whole stream. That also aligns the string itself, because
        // the 4 + 12 per component + 4 bytes before the name are a multiple of 4.
        while (bytes.size() % 4)
            Byte(0);
    }
    void Append(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i)
            bytes.push_back(b[i]);
    }
    // (classID, instanceID) pairs, then layer, name, tag and active flag.
    void GameObjectStream(std::vector<std::pair<int, int> > components, uint32_t layer, const char* name, uint16_t tag, bool active)
    {
        Int(int32_t(components.size()));
        for (auto& c : components)
        {
            Int(c.first);
            Int(c.second); // m_FileID carries the id outside files
            Int(0);
        }
        Int(int32_t(layer));
        String(name);
        Short(tag);
        Byte(active ? 1 : 0);
    }
};

class GameObjectStreams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RebuildTestMessageTables();
        Journal().clear();
    }
    void TearDown() override
    {
        // SetUp does not reset this hook, so a producer left behind would change the tests that
        // count on having none.
        SetProduceAndAddComponentFunction(nullptr);
        for (auto i = m_Objects.rbegin(); i != m_Objects.rend(); ++i)
            DestroyTestObject(*i);
    }
    // Inserts in front, while MakeGameObject appends. TearDown walks from the back, so game
    // objects go first and kept objects follow in the order they were kept. Keep an object only
    // once, or it is destroyed twice.
    template<class T>
    T* Keep(T* object)
    {
        m_Objects.insert(m_Objects.begin(), object);
        return object;
    }
    GameObject* MakeGameObject(const char* name = "Test")
    {
        GameObject* go = NewGameObject(name);
        m_Objects.push_back(go);
        return go;
    }
    std::vector<Object*> m_Objects;
};
}

// Two components and a four-letter name give 4 (count) + 2 * 12 (pairs) + 4 (layer) + 4 + 4 (name)
// + 2 (tag) + 1 (flag) = 43 bytes, with no padding at the end.
TEST_F(GameObjectStreams, WritesTheVersion4Layout)
{
    GameObject* go = MakeGameObject("Hero");
    TestComponent* t = Keep(NewTestComponent("t", kTransformClassID));
    TestComponent* a = Keep(NewTestComponent("a"));
    go->AddComponentNoNotify(t);
    go->AddComponentNoNotify(a);
    go->SetLayer(5);
    go->SetTag(7);
    go->Activate();

    StreamBuilder expected;
    expected.GameObjectStream({ { kTransformClassID, t->GetInstanceID() }, { kTestHandlerClassID, a->GetInstanceID() } }, 5, "Hero", 7, true);
    Bytes bytes = Write(*go);
    ASSERT_EQ(bytes.size(), expected.bytes.size());
    EXPECT_EQ(memcmp(bytes.data(), expected.bytes.data(), bytes.size()), 0);

    // The component writes its owner as a persistent reference.
    StreamBuilder owner;
    owner.Int(go->GetInstanceID());
    owner.Int(0);
    Bytes componentBytes = Write(*a);
    ASSERT_EQ(componentBytes.size(), owner.bytes.size());
    EXPECT_EQ(memcmp(componentBytes.data(), owner.bytes.data(), componentBytes.size()), 0);
}

TEST_F(GameObjectStreams, ReadingKeepsReferencesLazyUntilUsed)
{
    GameObject* source = MakeGameObject("Source");
    TestComponent* a = Keep(NewTestComponent("a"));
    source->AddComponentNoNotify(a);
    StreamBuilder stream;
    stream.GameObjectStream({ { kTestHandlerClassID, a->GetInstanceID() } }, 3, "Loaded", 2, true);

    GameObject* go = MakeGameObject("");
    ASSERT_TRUE(Read(*go, stream.bytes));
    ASSERT_EQ(go->GetComponentCount(), 1);
    EXPECT_FALSE(go->GetComponentContainer()[0].component.IsResolved());
    EXPECT_EQ(go->GetComponentContainer()[0].component.GetInstanceID(), a->GetInstanceID());
    EXPECT_EQ(go->GetLayer(), 3u);
    EXPECT_EQ(go->GetTag(), 2);
    EXPECT_STREQ(go->GetName(), "Loaded");
    EXPECT_TRUE(go->IsSelfActive());
    // Queries by class touch no component.
    EXPECT_EQ(go->CountDerivedComponents(kTestHandlerClassID), 1);
    EXPECT_FALSE(go->GetComponentContainer()[0].component.IsResolved());
    EXPECT_EQ(go->QueryComponentExactClass(kTestHandlerClassID), a);
    EXPECT_TRUE(go->GetComponentContainer()[0].component.IsResolved());

    // Round trip.
    Bytes again = Write(*go);
    // The entry now holds a pointer where it held an id after reading. GetInstanceID asks the
    // object in that case, so the bytes stay the same.
    ASSERT_EQ(again.size(), stream.bytes.size());
    EXPECT_EQ(memcmp(again.data(), stream.bytes.data(), again.size()), 0);
}

TEST_F(GameObjectStreams, TypeTreeNamesTheFields)
{
    GameObject* go = MakeGameObject();
    TypeTree tree;
    GenerateTypeTree(*go, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "GameObject");
    EXPECT_EQ(tree.m_Version, 4);
    std::vector<std::pair<std::string, std::string> > fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back({ std::string(child.m_Name.c_str()), std::string(child.m_Type.c_str()) });
    std::vector<std::pair<std::string, std::string> > expected = {
        { "m_Component", "vector" }, { "m_Layer", "UInt32" }, { "m_Name", "string" }, { "m_Tag", "UInt16" }, { "m_IsActive", "bool" },
    };
    EXPECT_EQ(fields, expected);
    const TypeTree& components = tree.m_Children.front();
    EXPECT_EQ(components.m_MetaFlag & 0x10041, 0x10041);
    const TypeTree& array = components.m_Children.front();
    // The first child of the vector is its array node, and the last child of that describes one
    // element.
    const TypeTree& pair = array.m_Children.back();
    EXPECT_EQ(pair.m_Type, "pair");
    ASSERT_EQ(pair.m_Children.size(), 2u);
    EXPECT_EQ(pair.m_Children.front().m_Type, "SInt32");
    EXPECT_EQ(pair.m_Children.back().m_Type, "PPtr<Component>");

    TestComponent* c = Keep(NewTestComponent("c"));
    TypeTree componentTree;
    GenerateTypeTree(*c, componentTree, 0);
    ASSERT_EQ(componentTree.m_Children.size(), 1u);
    EXPECT_EQ(componentTree.m_Children.front().m_Name, "m_GameObject");
    EXPECT_EQ(componentTree.m_Children.front().m_Type, "PPtr<GameObject>");

    // Copies leave the hierarchy links out.
    TypeTree copyTree;
    GenerateTypeTree(*go, copyTree, kIgnoreHierarchyLinks);
    EXPECT_EQ(copyTree.m_Children.front().m_Name, "m_Layer");
}

TEST_F(GameObjectStreams, RemapVisitsEveryReferenceAndStoresLazyIds)
{
    GameObject* go = MakeGameObject();
    TestComponent* a = Keep(NewTestComponent("a"));
    go->AddComponentNoNotify(a);
    struct Shift : GenerateIDFunctor
    {
        std::vector<int32_t> seen;
        int32_t MapInstanceID(int32_t id, int) override
        {
            seen.push_back(id);
            // The shift must be even, because LazyObjectRef marks an unresolved id with bit 0. Id
            // 12 becomes 1012, is held as 1013 and comes back as 1012; a shift of 1001 would also
            // come back as 1012.
            return id + 1000;
        }
    } shift;
    RemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&shift);
    go->VirtualTransferRemap(remap);
    EXPECT_EQ(shift.seen, std::vector<int32_t>{ a->GetInstanceID() });
    // The entry held a pointer before. Storing the mapped id makes it unresolved again, and no
    // object with that id has to exist.
    EXPECT_FALSE(go->GetComponentContainer()[0].component.IsResolved());
    EXPECT_EQ(go->GetComponentContainer()[0].component.GetInstanceID(), a->GetInstanceID() + 1000);
}

TEST_F(GameObjectStreams, CheckConsistencyRepairsACraftedList)
{
    // The hook is a plain function pointer, so the lambda cannot capture and reports through a
    // static, which keeps its value if the test is repeated in one process.
    static GameObject* s_Produced;
    s_Produced = nullptr;
    SetProduceAndAddComponentFunction([](GameObject& go, int classID) -> Component* {
        s_Produced = &go;
        TestComponent* t = NewTestComponent("made", classID);
        go.AddComponentInternal(t);
        return t;
    });

    GameObject* other = MakeGameObject("Other");
    TestComponent* good = Keep(NewTestComponent("good"));
    TestComponent* orphan = Keep(NewTestComponent("orphan"));
    TestComponent* foreign = Keep(NewTestComponent("foreign"));
    foreign->SetGameObjectInternal(other);

    GameObject* go = MakeGameObject("Loaded");
    // Sets the owner only; the list comes from the stream. The owner decides the outcome: good
    // names go and stays, orphan has none and is adopted, foreign names other and is dropped.
    good->SetGameObjectInternal(go);
    StreamBuilder stream;
    // Id 0 becomes the null reference, which counts as resolved, yet the repair reports it in the
    // same words as an id that finds no object.
    stream.GameObjectStream({
        { kTestHandlerClassID, good->GetInstanceID() },
        { kTestPlainClassID, -999998 },               // no such object
        { kTestHandlerClassID, orphan->GetInstanceID() },
        { kTestHandlerClassID, foreign->GetInstanceID() },
        { kTestDerivedClassID, 0 },                  // a null entry
    }, 0, "Loaded", 0, true);
    ASSERT_TRUE(Read(*go, stream.bytes));

    LogCapture log;
    go->CheckConsistency();
    EXPECT_EQ(log.Count("Component TestPlain could not be loaded when loading game object. Cleaning up!"), 1);
    EXPECT_EQ(log.Count("Component TestDerived could not be loaded when loading game object. Cleaning up!"), 1);
    EXPECT_EQ(log.Count("Component (TestHandler) has a broken GameObject reference. Fixing!"), 1);
    EXPECT_EQ(log.Count("Failed to load component (TestHandler)! Removing it!"), 1);
    EXPECT_EQ(log.Count("Transform component could not be found on game object. Adding one!"), 1);

    // The added transform comes first, the kept entries follow in their order.
    ASSERT_EQ(s_Produced, go);
    // Of five entries, the unknown id, the foreign component and the null entry went; with the
    // added transform that makes 5 - 3 + 1 = 3.
    ASSERT_EQ(go->GetComponentCount(), 3);
    EXPECT_EQ(go->GetComponentClassIDAtIndex(0), int(kTransformClassID));
    // The producer made this component without registering it with the fixture, so TearDown would
    // not destroy it otherwise.
    Keep(go->GetComponentPtrAtIndex(0));
    EXPECT_EQ(go->GetComponentPtrAtIndex(1), good);
    EXPECT_EQ(go->GetComponentPtrAtIndex(2), orphan);
    EXPECT_EQ(&orphan->GetGameObject(), go);
    EXPECT_EQ(&foreign->GetGameObject(), other);
    EXPECT_EQ(foreign->GetHideFlags(), 13);
}

TEST_F(GameObjectStreams, CheckConsistencyWithoutTheProducerStillLogs)
{
    GameObject* go = MakeGameObject();
    LogCapture log;
    go->CheckConsistency();
    // The message does not depend on a transform being made: with no producer installed it is
    // still logged and the list stays empty.
    EXPECT_TRUE(log.Contains("Transform component could not be found on game object. Adding one!"));
    EXPECT_EQ(go->GetComponentCount(), 0);
}

TEST_F(GameObjectStreams, ComponentMissingFromItsGameObjectIsAddedBack)
{
    GameObject* go = MakeGameObject();
    TestComponent* c = Keep(NewTestComponent("c"));
    c->SetGameObjectInternal(go);
    LogCapture log;
    c->CheckConsistency();
    EXPECT_TRUE(log.Contains("CheckConsistency: GameObject does not reference component TestHandler. Fixing."));
    EXPECT_EQ(go->GetComponentIndex(c), 0);
    // Drops the first message so that the second run is judged alone; a repaired link must log
    // nothing more.
    log.clear();
    c->CheckConsistency();
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(GameObjectStreams, TruncatedAndHostileStreamsFailWithoutCrashing)
{
    StreamBuilder stream;
    stream.GameObjectStream({ { kTestHandlerClassID, 12 } }, 0, "Name", 0, true);
    // The full stream has 31 bytes. The cuts end inside the count (2), after the pair's class id
    // (8), one byte before the pair's end (15) and just before the active flag (30).
    for (size_t cut : { size_t(2), size_t(8), size_t(15), stream.bytes.size() - 1 })
    {
        Bytes part;
        part.assign(stream.bytes.begin(), stream.bytes.begin() + cut);
        GameObject* go = MakeGameObject();
        LogCapture log;
        EXPECT_FALSE(Read(*go, part)) << cut;
        go->CheckConsistency();
    }
    // A count far beyond the bytes is refused before anything is allocated.
    StreamBuilder hostile;
    hostile.Int(0x7FFFFFFF);
    hostile.Int(0);
    GameObject* go = MakeGameObject();
    LogCapture log;
    EXPECT_FALSE(Read(*go, hostile.bytes));
    EXPECT_EQ(go->GetComponentCount(), 0);
}

TEST_F(GameObjectStreams, EntriesOfTheWrongClassAreRemovedOrCorrected)
{
    // This producer fails, so no transform joins the list and a single entry is left after the
    // repair.
    SetProduceAndAddComponentFunction([](GameObject&, int) -> Component* { return nullptr; });
    Object* asset = Keep(Object::CreateByClassID(kTestAssetClassID, 0, kMemBaseObject, kRegisterNow));
    GameObject* go = MakeGameObject("Loaded");
    TestComponent* derived = Keep(NewTestComponent("derived", kTestDerivedClassID));
    derived->SetGameObjectInternal(go);
    StreamBuilder stream;
    stream.GameObjectStream({
        { kTransformClassID, asset->GetInstanceID() },      // not a component at all
        { kTestHandlerClassID, derived->GetInstanceID() },  // listed under its base class
    }, 0, "Loaded", 0, true);
    ASSERT_TRUE(Read(*go, stream.bytes));

    LogCapture log;
    go->CheckConsistency();
    // The message names the class the entry was listed under, not the class of the object found.
    EXPECT_EQ(log.Count("Failed to load component (Transform)! Removing it!"), 1);
    char fixed[128];
    snprintf(fixed, sizeof(fixed), "Component TestDerived is listed with the class id %d. Fixing!", int(kTestHandlerClassID));
    EXPECT_EQ(log.Count(fixed), 1);
    ASSERT_EQ(go->GetComponentCount(), 1);
    // The entry stays because its object is a component owned by go. Its class id is corrected to
    // the object's real class.
    EXPECT_EQ(go->GetComponentClassIDAtIndex(0), int(kTestDerivedClassID));
    EXPECT_EQ(go->GetComponentPtrAtIndex(0), derived);
    EXPECT_EQ(asset->GetHideFlags(), 0);

    // A component whose owner reference names something that is not a game object has none.
    TestComponent* c = Keep(NewTestComponent("c"));
    StreamBuilder owner;
    owner.Int(asset->GetInstanceID());
    owner.Int(0);
    ASSERT_TRUE(Read(*c, owner.bytes));
    // Resolve checks the class before it keeps a pointer, so the asset gives null. GetName then
    // falls back to the component's class name.
    EXPECT_EQ(c->GetGameObjectPtr(), nullptr);
    EXPECT_STREQ(c->GetName(), "TestHandler");
}
