/*
 * Checks the manager table against the class registry and object lifetime: IDs are looked up by
 * name, slots empty themselves when their manager is destroyed, and the base classes cannot be
 * created. TagManager, class 78, is the one concrete manager registered, so it serves wherever a
 * live object is needed. Registry and table are process-wide, so every test first makes sure that
 * the classes are registered.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/Tags.h"

namespace
{
// Class 78 is the last one registered below, so finding it means that the whole set is in place.
void RegisterManagerClasses()
{
    // Registered once per test suite: the registry starts empty in each.
    if (Object::FindClassInfo(78) != nullptr)
        return;
    RegisterClass_Object();
    RegisterClass_GameManager();
    RegisterClass_GlobalGameManager();
    RegisterClass_LevelGameManager();
    RegisterClass_TagManager();
    Object::InitializeAllClasses();
}
}

TEST(ManagerContext, ClassIDsComeFromTheRegistryByName)
{
    RegisterManagerClasses();
    ManagerContext& context = GetManagerContext();
    context.InitializeClassIDs();
    EXPECT_EQ(context.m_ManagerClassIDs[kTagManager], 78);
    // Classes that are not registered stay -1, the others are unaffected.
    EXPECT_EQ(context.m_ManagerClassIDs[kNavMeshLayers], -1);
    EXPECT_EQ(context.m_ManagerClassIDs[kPlayerSettings], -1);
    EXPECT_STREQ(ManagerContext::GetManagerClassName(16), "NavMeshLayers");
    EXPECT_STREQ(ManagerContext::GetManagerClassName(21), "NavMeshSettings");
    EXPECT_EQ(int(kManagerCount), 22);
    EXPECT_EQ(int(kGlobalManagerCount), 17);
}

TEST(ManagerContext, DestroyingAManagerClearsItsSlot)
{
    RegisterManagerClasses();
    // Relies on the slot being empty on entry; the other tests here store no manager.
    EXPECT_EQ(GetManagerByIndex(kTagManager), nullptr);
    Object* tags = Object::CreateByClassID(78, 0, kMemBaseObject, kRegisterNow);
    ASSERT_NE(tags, nullptr);
    SetManagerByIndex(kTagManager, tags);
    // The same object goes into a second slot, so its destructor has two slots to clear.
    SetManagerByIndex(kRenderSettings, tags);
    EXPECT_EQ(GetManagerByIndex(kTagManager), tags);
    EXPECT_EQ(GetGameManagerIfExists(kRenderSettings), tags);
    EXPECT_STREQ(tags->GetName(), "TagManager");
    EXPECT_TRUE(tags->IsDerivedFrom(GlobalGameManager::GetClassIDStatic()));
    EXPECT_TRUE(tags->IsKeptOutOfDependencyWalk());
    DestroySingleObject(tags);
    EXPECT_EQ(GetManagerByIndex(kTagManager), nullptr);
    EXPECT_EQ(GetManagerByIndex(kRenderSettings), nullptr);
    // 22 equals kManagerCount, one past the last slot; both this index and -1 must give null
    // without touching the table.
    EXPECT_EQ(GetManagerByIndex(22), nullptr);
    EXPECT_EQ(GetManagerByIndex(-1), nullptr);
}

TEST(ManagerContext, ManagerBasesAreAbstractWithDefaultHooks)
{
    RegisterManagerClasses();
    // The three base classes are registered, yet creating them gives null because they are
    // abstract.
    EXPECT_EQ(Object::CreateByClassID(9, 0, kMemBaseObject, kRegisterNow), nullptr);
    EXPECT_EQ(Object::CreateByClassID(6, 0, kMemBaseObject, kRegisterNow), nullptr);
    EXPECT_EQ(Object::CreateByClassID(3, 0, kMemBaseObject, kRegisterNow), nullptr);
    EXPECT_EQ(Object::GetSuperClassID(3), 9);
    EXPECT_EQ(Object::GetSuperClassID(6), 9);
    EXPECT_EQ(Object::GetSuperClassID(78), 6);
    GameManager* manager = static_cast<GameManager*>(Object::CreateByClassID(78, 0, kMemBaseObject, kRegisterNow));
    EXPECT_FALSE(manager->PhysicsRaycast(Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), 1.0f, 0xffffffffu));
    DestroySingleObject(manager);
}
