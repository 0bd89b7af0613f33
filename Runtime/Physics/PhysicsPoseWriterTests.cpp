#include "Runtime/Physics/PhysicsPoseWriter.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
    class PhysicsPoseWriterTest : public PhysicsTest
    {
    };
}

// Past its first table (growing twice), after emptying, and filled again.
TEST(PhysicsTransformSet, HoldsWhatWasPutInUntilEmptied)
{
    // Only the addresses are used: none is dereferenced.
    alignas(16) static char memory[300 * 16];
    auto at = [](int i) { return reinterpret_cast<Transform*>(memory + i * 16); };
    PhysicsTransformSet set;
    EXPECT_TRUE(set.Empty());
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 200; i += 2)
            set.Insert(at(i));
        set.Insert(at(0));
        EXPECT_FALSE(set.Empty());
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(i % 2 == 0, set.Contains(at(i))) << round << " " << i;
        set.Clear();
        EXPECT_TRUE(set.Empty());
        for (int i = 0; i < 200; ++i)
            ASSERT_FALSE(set.Contains(at(i))) << round << " " << i;
    }
}

// A child link that still holds an instance id is not looked at: the write-back sends the message,
// which loads the link, and the kinematic body behind it follows its moved parent in the kit.
TEST_F(PhysicsPoseWriterTest, AChildLinkNotLoadedYetGetsTheMessage)
{
    m_Manager->SetGravity(Vector3f(0, -5, 0));
    Kesto::GameObject& parent = NewObject("Parent", Vector3f(0, 5, 0), "Rigidbody", "BoxCollider");
    Kesto::GameObject& child = NewObject("Child", Vector3f(0, 7, 0), "Rigidbody", "BoxCollider");
    TransformOf(child).SetParent(&TransformOf(parent));
    Rigidbody& kinematic = Get<Rigidbody>(child);
    kinematic.SetIsKinematic(true);
    LazyTransformPPtr& link = TransformOf(parent).GetChildrenInternal()[0];
    link.SetInstanceID(TransformOf(child).GetInstanceID());
    EXPECT_FALSE(kinematic.IsDrivenByTransform());
    Step(1);
    EXPECT_TRUE(link.IsResolved());
    EXPECT_TRUE(kinematic.IsDrivenByTransform());
    const float y = TransformOf(child).GetPosition().y;
    EXPECT_LT(y, 7.0f - 1e-3f);
    EXPECT_NEAR(y, kinematic.GetPosition().y, 1e-5f);
}
