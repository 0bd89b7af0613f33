/*
 * Checks the class registry of Object through a small tree of test classes: 203 derives from 201,
 * 201 from the abstract 200, and both 200 and 202 sit below 18, which derives from 0. The fixture
 * registers the tree before a test body runs, and the bodies then query derivation, names, infos
 * and creation by ClassID. The registry belongs to the process and outlives a test, so the
 * expectations allow for classes that other tests registered.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/TestObjectClasses.h"

namespace
{
    class ObjectClassRegistry : public ::testing::Test
    {
    protected:
        // Runs before each test, so registering the test classes has to be repeatable within one
        // process.
        void SetUp() override { RegisterTestObjectClasses(); }
    };

    // The answer restricted to Object, EditorExtension and the test tree (other tests of the
    // same process may register more classes); checks the ascending order on the way.
    std::vector<int> DerivedClasses(int classID, bool onlyNonAbstract)
    {
        dynamic_array<int> found;
        Object::FindAllDerivedClasses(classID, &found, onlyNonAbstract);
        // Looks at the full answer, before the filter drops the ids of other tests.
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        std::vector<int> ours;
        for (int id : found)
            if (id == 0 || id == 18 || (id >= 200 && id <= 203))
                ours.push_back(id);
        return ours;
    }

    // Static because the callbacks are plain function pointers and carry no context.
    int s_InitializeCalls[2];
    void FirstInitialize() { s_InitializeCalls[0]++; }
    void SecondInitialize() { s_InitializeCalls[1]++; }
}

TEST_F(ObjectClassRegistry, DerivationBitsFollowTheBaseChain)
{
    // The chain of 203 is 201, 200, 18, 0, and a class counts as derived from itself. The relation
    // runs one way: 203 is a 201, but 201 is no 203. An unregistered id (150) and ids outside the
    // table (-1, 221) derive from nothing, not even from 0.
    struct Case { int derived, base; bool expected; } cases[] = {
        { 203, 203, true }, { 203, 201, true }, { 203, 200, true }, { 203, 18, true }, { 203, 0, true },
        { 201, 203, false }, { 202, 200, false }, { 200, 202, false }, { 18, 0, true }, { 0, 18, false },
        { 150, 0, false }, { -1, 0, false }, { 221, 0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Object::IsDerivedFromClassID(c.derived, c.base), c.expected) << c.derived << " from " << c.base;
    EXPECT_EQ(Object::GetSuperClassID(203), 201);
    EXPECT_EQ(Object::GetSuperClassID(18), 0);
    // The root answers with itself, so a walk up the chain has to stop at 0; its ClassInfo, in
    // contrast, has a null base.
    EXPECT_EQ(Object::GetSuperClassID(0), 0);
    EXPECT_TRUE(Object::IsClassRegistered(200));
    EXPECT_FALSE(Object::IsClassRegistered(199));
}

TEST_F(ObjectClassRegistry, DerivedClassesComeInAscendingOrderAndCanSkipAbstractOnes)
{
    // The class asked for is part of its own answer; 202 is on a sibling branch and stays out.
    EXPECT_EQ(DerivedClasses(200, false), (std::vector<int> { 200, 201, 203 }));
    EXPECT_EQ(DerivedClasses(200, true), (std::vector<int> { 201, 203 }));
    EXPECT_EQ(DerivedClasses(201, true), (std::vector<int> { 201, 203 }));
    EXPECT_EQ(DerivedClasses(18, true), (std::vector<int> { 18, 201, 202, 203 }));
    EXPECT_EQ(DerivedClasses(0, false), (std::vector<int> { 0, 18, 200, 201, 202, 203 }));
}

TEST_F(ObjectClassRegistry, NamesAndInfos)
{
    EXPECT_EQ(Object::GetClassIDByName("TestLeaf"), 203);
    EXPECT_EQ(Object::GetClassIDByName(EngineString("EditorExtension")), 18);
    EXPECT_EQ(Object::GetClassIDByName("Object"), 0);
    EXPECT_EQ(Object::GetClassIDByName("NoSuchClass"), -1);
    EXPECT_EQ(Object::GetClassNameByID(202), "TestOther");
    EXPECT_TRUE(Object::GetClassNameByID(150).empty());
    ClassInfo* leaf = Object::FindClassInfo(203);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->size, sizeof(TestLeaf));
    EXPECT_EQ(leaf->base, Object::FindClassInfo(201));
    EXPECT_FALSE(leaf->isAbstract);
    EXPECT_TRUE(Object::FindClassInfo(200)->isAbstract);
    EXPECT_EQ(Object::FindClassInfo(0)->base, nullptr);
    EXPECT_EQ(Object::FindClassInfo(0)->factory, nullptr);

    // A second registration of a known ClassID changes nothing.
    Object::RegisterClass(203, 18, "Renamed", 1, nullptr, true);
    EXPECT_EQ(Object::GetClassNameByID(203), "TestLeaf");
    EXPECT_EQ(Object::GetClassIDByName("Renamed"), -1);
}

TEST_F(ObjectClassRegistry, CreationByClassIDRefusesUnknownAndAbstractClasses)
{
    // Object has no factory, 200 is abstract and 150 is unregistered; these three give null
    // instead of an object.
    EXPECT_EQ(Object::CreateByClassID(0, 0, kMemBaseObject, kRegisterNow), nullptr);
    EXPECT_EQ(Object::CreateByClassID(200, 0, kMemBaseObject, kRegisterNow), nullptr);
    EXPECT_EQ(Object::CreateByClassID(200, 5000, kMemBaseObject, kRegisterNow), nullptr);
    EXPECT_EQ(Object::CreateByClassID(150, 0, kMemBaseObject, kRegisterNow), nullptr);
    Object* leaf = Object::CreateByClassID(203, 0, kMemBaseObject, kRegisterNow);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->GetClassID(), 203);
    EXPECT_EQ(leaf->GetClassName(), "TestLeaf");
    EXPECT_EQ(leaf->GetClassInstanceSize(), sizeof(TestLeaf));
    DestroySingleObject(leaf);
}

TEST_F(ObjectClassRegistry, DuplicateCallbacksLogOnceAndTheLaterSetWins)
{
    LogCapture log;
    RegisterClassCallbacks(219, nullptr, &FirstInitialize, nullptr, nullptr);
    // The first call is silent and the second logs, which gives the count of 1. The second set
    // replaces the first, so only SecondInitialize runs below.
    RegisterClassCallbacks(219, nullptr, &SecondInitialize, nullptr, nullptr);
    EXPECT_EQ(log.Count("ClassID: 219 is already registered. ClassID's have to be unique"), 1);
    Object::CallInitializeClasses();
    EXPECT_EQ(s_InitializeCalls[0], 0);
    EXPECT_EQ(s_InitializeCalls[1], 1);
}

TEST_F(ObjectClassRegistry, ClassIDsOutsideTheTableAreRefused)
{
    LogCapture log;
    Object::RegisterClass(221, 0, "TooHigh", sizeof(Object), nullptr, false);
    EXPECT_EQ(Object::FindClassInfo(221), nullptr);
    EXPECT_EQ(log.Count("ClassID: 221 is outside the class table"), 1);
}
