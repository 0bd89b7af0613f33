#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/ScriptComponentHooksTestSupport.h"
#include "Runtime/Utilities/MemoryManager.h"

using Kesto::Component;
using Kesto::GameObject;

// An asset with data and a reference to another object.
class CloneTestAsset : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(CloneTestAsset, NamedObject, 211, false)
public:
    CloneTestAsset(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(other, "other");
        transfer.Transfer(number, "number");
    }
    PPtr<Object> other;
    int32_t number = 0;
};
KESTO_IMPLEMENT_OBJECT_CLASS(CloneTestAsset)

namespace
{
enum { kUnproducible = 212 };

// A component whose class has no factory.
class Unproducible : public Component
{
public:
    Unproducible(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetInstanceClassID() const override { return kUnproducible; }
};

FakeScriptClass MakeClass(const char* name)
{
    FakeScriptClass c;
    c.nameSpace = "Game";
    c.name = name;
    return c;
}
const FakeScriptClass kEnemyType = MakeClass("Enemy");
const FakeScriptClass kEarlyType = MakeClass("Early");

class CloneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (Object::FindClassInfo(CloneTestAsset::GetClassIDStatic()) == nullptr)
        {
            GameObject::RegisterClassStatic();
            Transform::RegisterClassStatic();
            RegisterFakeScriptClasses();
            CloneTestAsset::RegisterClassStatic();
            Object::RegisterClass(kUnproducible, 2, "Unproducible", sizeof(Unproducible), nullptr, false);
            Object::InitializeAllClasses();
        }
        CleanupComponentRequirementTables();
        GameObject::InitializeClass();
        Transform::InitializeClass();
        CleanupMessageHandler();
        InitializeMessageHandler();
        BuildMessageHandlerTables();
        InstallFakeScriptHooks();
        FakeScriptAwakes().clear();
        m_Enemy = &MakeFakeScript("Enemy", kEnemyType, 10);
        m_Early = &MakeFakeScript("Early", kEarlyType, -5);
    }
    void TearDown() override
    {
        for (int32_t id : m_Made)
            if (Object* object = Object::FindByInstanceID(id))
                DestroyObjectImmediate(object);
        RemoveFakeScriptHooks();
        Transform::CleanupClass();
        GameObject::InitializeClass();
    }
    int32_t Keep(Object* object)
    {
        m_Made.push_back(object->GetInstanceID());
        return object->GetInstanceID();
    }
    GameObject& NewGameObject(const char* name)
    {
        GameObject* go = static_cast<GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
        go->SetName(name);
        Keep(go);
        AddComponentByClassID(*go, 4, nullptr, nullptr);
        return *go;
    }
    FakeMonoBehaviour& AddScript(GameObject& go, FakeMonoScript& script, int32_t value)
    {
        FakeMonoBehaviour* behaviour = static_cast<FakeMonoBehaviour*>(AddComponentByClassID(go, 114, &script, nullptr));
        behaviour->value = value;
        return *behaviour;
    }
    CloneTestAsset& NewAsset(const char* name, int32_t number)
    {
        CloneTestAsset* asset = static_cast<CloneTestAsset*>(Object::CreateByClassID(211, 0, kMemBaseObject, kRegisterNow));
        asset->SetName(name);
        asset->number = number;
        Keep(asset);
        return *asset;
    }
    static Transform& TransformOf(GameObject& go) { return *QueryTransform(go); }
    static GameObject& ChildOf(GameObject& go, int index) { return *TransformOf(go).GetChild(index)->GetGameObjectPtr(); }

    std::vector<int32_t> m_Made;
    FakeMonoScript* m_Enemy = nullptr;
    FakeMonoScript* m_Early = nullptr;
};

TEST_F(CloneFixture, CloningAComponentCopiesTheIslandAndAnswersTheMatchingCopy)
{
    CloneTestAsset& prefabAsset = NewAsset("Asset", 1);
    GameObject& outside = NewGameObject("Outside");
    GameObject& root = NewGameObject("Enemy");
    GameObject& gun = NewGameObject("Gun");
    GameObject& hat = NewGameObject("Hat");
    TransformOf(gun).SetParent(&TransformOf(root));
    TransformOf(hat).SetParent(&TransformOf(root));
    FakeMonoBehaviour& brain = AddScript(root, *m_Enemy, 7);
    brain.target = PPtr<Object>(&gun);
    FakeMonoBehaviour& aim = AddScript(gun, *m_Enemy, 8);
    aim.target = PPtr<Object>(&prefabAsset);
    FakeMonoBehaviour& look = AddScript(hat, *m_Enemy, 9);
    look.target = PPtr<Object>(&outside);

    Object* result = CloneObject(brain);
    ASSERT_NE(nullptr, result);
    ASSERT_EQ(114, result->GetClassID());
    FakeMonoBehaviour& brainClone = *static_cast<FakeMonoBehaviour*>(result);
    GameObject& rootClone = brainClone.GetGameObject();
    Keep(&rootClone);
    EXPECT_NE(&root, &rootClone);
    EXPECT_EQ(&brainClone, rootClone.GetComponentPtrAtIndex(1));
    EXPECT_EQ("Enemy(Clone)", std::string(rootClone.GetName()));
    EXPECT_EQ(7, brainClone.value);
    EXPECT_EQ(m_Enemy->GetInstanceID(), brainClone.script);
    EXPECT_EQ(nullptr, TransformOf(rootClone).GetParent());

    ASSERT_EQ(2, TransformOf(rootClone).GetChildrenCount());
    GameObject& gunClone = ChildOf(rootClone, 0);
    GameObject& hatClone = ChildOf(rootClone, 1);
    EXPECT_EQ("Gun", std::string(gunClone.GetName()));
    EXPECT_EQ("Hat", std::string(hatClone.GetName()));
    EXPECT_NE(&gun, &gunClone);
    EXPECT_EQ(&TransformOf(rootClone), TransformOf(gunClone).GetParent());
    // Inside the island references follow the copies; outside ones stay.
    EXPECT_EQ(gunClone.GetInstanceID(), brainClone.target.GetInstanceID());
    FakeMonoBehaviour& aimClone = *static_cast<FakeMonoBehaviour*>(gunClone.GetComponentPtrAtIndex(1));
    FakeMonoBehaviour& lookClone = *static_cast<FakeMonoBehaviour*>(hatClone.GetComponentPtrAtIndex(1));
    EXPECT_EQ(prefabAsset.GetInstanceID(), aimClone.target.GetInstanceID());
    EXPECT_EQ(outside.GetInstanceID(), lookClone.target.GetInstanceID());
    EXPECT_EQ(8, aimClone.value);
    // The source is untouched.
    EXPECT_EQ(gun.GetInstanceID(), brain.target.GetInstanceID());
    EXPECT_EQ(2, TransformOf(root).GetChildrenCount());
}

TEST_F(CloneFixture, AChildClonedThroughItsGameObjectBecomesARootAndNamesStack)
{
    GameObject& root = NewGameObject("Root");
    GameObject& enemy = NewGameObject("Enemy");
    GameObject& a = NewGameObject("A");
    GameObject& b = NewGameObject("B");
    TransformOf(enemy).SetParent(&TransformOf(root));
    TransformOf(a).SetParent(&TransformOf(enemy));
    TransformOf(b).SetParent(&TransformOf(enemy));

    GameObject* clone = static_cast<GameObject*>(CloneObject(enemy));
    ASSERT_NE(nullptr, clone);
    Keep(clone);
    EXPECT_EQ(nullptr, TransformOf(*clone).GetParent());
    EXPECT_EQ(1, TransformOf(root).GetChildrenCount());
    ASSERT_EQ(2, TransformOf(*clone).GetChildrenCount());
    EXPECT_EQ("A", std::string(ChildOf(*clone, 0).GetName()));
    EXPECT_EQ("B", std::string(ChildOf(*clone, 1).GetName()));

    GameObject* again = static_cast<GameObject*>(CloneObject(*clone));
    ASSERT_NE(nullptr, again);
    Keep(again);
    EXPECT_EQ("Enemy(Clone)(Clone)", std::string(again->GetName()));
}

TEST_F(CloneFixture, HiddenSourceGivesVisibleClonesAwokenInScriptOrder)
{
    GameObject& root = NewGameObject("Root");
    root.SetSelfActiveInternal(true);
    AddScript(root, *m_Enemy, 1);
    AddScript(root, *m_Early, 2);
    AddScript(root, *m_Enemy, 3);
    root.SetHideFlags(1);
    FakeScriptAwakes().clear();

    GameObject* clone = static_cast<GameObject*>(CloneObject(root));
    ASSERT_NE(nullptr, clone);
    Keep(clone);
    EXPECT_EQ(0, clone->GetHideFlags());
    for (int i = 0; i < clone->GetComponentCount(); ++i)
        EXPECT_EQ(0, clone->GetComponentPtrAtIndex(i)->GetHideFlags());
    EXPECT_EQ(1, root.GetHideFlags());
    EXPECT_TRUE(clone->IsActive());

    // Order -5 first, then the two of order 10 by descending instance id; all as created or copied.
    int32_t first = clone->GetComponentPtrAtIndex(1)->GetInstanceID();
    int32_t third = clone->GetComponentPtrAtIndex(3)->GetInstanceID();
    std::vector<std::pair<int32_t, int> > expected = {
        { clone->GetComponentPtrAtIndex(2)->GetInstanceID(), 4 },
        { std::max(first, third), 4 },
        { std::min(first, third), 4 },
    };
    EXPECT_EQ(expected, FakeScriptAwakes());
}

TEST_F(CloneFixture, InstantiatePutsTheRootAtTheWorldValues)
{
    GameObject& parent = NewGameObject("Parent");
    GameObject& source = NewGameObject("Source");
    TransformOf(parent).SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    TransformOf(source).SetParent(&TransformOf(parent));
    TransformOf(source).SetLocalPosition(Vector3f(1.0f, 1.0f, 1.0f));

    Object* result = InstantiateObject(TransformOf(source), Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.0f, 2.0f, 0.0f));
    ASSERT_NE(nullptr, result);
    ASSERT_EQ(4, result->GetClassID());
    Transform& clone = *static_cast<Transform*>(result);
    Keep(clone.GetGameObjectPtr());
    EXPECT_EQ("Source(Clone)", std::string(clone.GetGameObject().GetName()));
    EXPECT_EQ(nullptr, clone.GetParent());
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), clone.GetLocalPosition());
    EXPECT_TRUE(CompareApproximately(Quaternionf(0.0f, 0.0f, 1.0f, 0.0f), clone.GetLocalRotation()));
}

TEST_F(CloneFixture, CloningAnAssetCopiesItAloneAndSharesItsReferences)
{
    CloneTestAsset& texture = NewAsset("Texture", 5);
    CloneTestAsset& material = NewAsset("Material", 42);
    material.other = PPtr<Object>(&texture);
    material.SetHideFlags(2);
    dynamic_array<int32_t> before;
    Object::FindAllDerivedObjects(211, &before, false);

    CloneTestAsset* clone = static_cast<CloneTestAsset*>(CloneObject(material));
    ASSERT_NE(nullptr, clone);
    Keep(clone);
    dynamic_array<int32_t> after;
    Object::FindAllDerivedObjects(211, &after, false);
    EXPECT_EQ(before.size() + 1, after.size());
    EXPECT_EQ("Material(Clone)", std::string(clone->GetName()));
    EXPECT_EQ(42, clone->number);
    EXPECT_EQ(texture.GetInstanceID(), clone->other.GetInstanceID());
    EXPECT_EQ(0, clone->GetHideFlags());
}

TEST_F(CloneFixture, WhatCannotBeProducedIsLeftOut)
{
    Unproducible* loose = KESTO_NEW(Unproducible, kMemBaseObject)(kMemBaseObject, kRegisterNow);
    Object::AllocateInstanceID(loose);
    Keep(loose);
    EXPECT_EQ(nullptr, CloneObject(*loose));

    GameObject& root = NewGameObject("Root");
    Unproducible* odd = KESTO_NEW(Unproducible, kMemBaseObject)(kMemBaseObject, kRegisterNow);
    Object::AllocateInstanceID(odd);
    root.AddComponentInternal(odd);
    AddScript(root, *m_Enemy, 3);

    // Asking for the copy of the odd component gives null, but its island is still made and awoken.
    FakeScriptAwakes().clear();
    EXPECT_EQ(nullptr, CloneObject(*odd));
    ASSERT_EQ(1u, FakeScriptAwakes().size());
    Object* survivor = Object::FindByInstanceID(FakeScriptAwakes()[0].first);
    ASSERT_NE(nullptr, survivor);
    GameObject& rootClone = static_cast<Component*>(survivor)->GetGameObject();
    Keep(&rootClone);
    EXPECT_EQ(2, rootClone.GetComponentCount());
    EXPECT_EQ(4, rootClone.GetComponentClassIDAtIndex(0));
    EXPECT_EQ(114, rootClone.GetComponentClassIDAtIndex(1));
}

TEST(TempRemapTableTest, KeepsSourcesSortedWithoutDuplicatesAndMapsThem)
{
    TempRemapTable table;
    EXPECT_TRUE(table.Insert(30, -2));
    EXPECT_TRUE(table.Insert(10, -4));
    EXPECT_TRUE(table.Insert(20, -6));
    EXPECT_FALSE(table.Insert(10, -8));
    std::vector<TempRemapTable::Pair> pairs(table.begin(), table.end());
    EXPECT_EQ(std::vector<TempRemapTable::Pair>({ { 10, -4 }, { 20, -6 }, { 30, -2 } }), pairs);
    EXPECT_EQ(-6, table.Find(20));
    EXPECT_EQ(0, table.Find(25));

    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(-2, functor.MapInstanceID(30, 0));
    EXPECT_EQ(25, functor.MapInstanceID(25, 0));
    EXPECT_EQ(0, functor.MapInstanceID(0, 0));
}
}
