/*
 * Tests how behaviours join, leave and run in the update list, and how their enabled flag is
 * serialised. ListBehaviour logs its label on each update and counts its additions and removals.
 * The fixture makes the objects, and Pass runs one manager update and returns the labels in call
 * order, which the tests compare with the expected names.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include <algorithm>

namespace
{
// One log shared by all ListBehaviours; SetUp and Pass clear it, so a result holds the calls of
// one pass only.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// A script-like behaviour on the update list with a given execution order.
class ListBehaviour : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(ListBehaviour, Behaviour, 215, false)
public:
    // The node gets this object as its owner, which is how the manager reaches the behaviour from
    // a list node.
    ListBehaviour(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Node(this) {}

    // Logs before running the hook, so a behaviour that removes itself in the hook still shows up
    // in that pass.
    void Update() override
    {
        Calls().push_back(m_Label);
        if (onUpdate)
            onUpdate(*this);
    }
    // Counts calls rather than list membership, so a redundant second add would show up as 2.
    void AddToManager() override
    {
        ++adds;
        GetBehaviourManager().AddBehaviour(m_Node, executionOrder);
    }
    void RemoveFromManager() override
    {
        ++removes;
        BaseBehaviourManager::RemoveBehaviour(m_Node);
    }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    std::string m_Label;
    int executionOrder = 0;
    int adds = 0;
    int removes = 0;
    std::function<void(ListBehaviour&)> onUpdate;

private:
    // The node's destructor unlinks it, so a destroyed behaviour cannot stay in a list.
    BehaviourListNode m_Node;
};

KESTO_IMPLEMENT_OBJECT_CLASS(ListBehaviour)

class BehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Class registration lasts for the whole process while SetUp runs for each test. Finding
        // ListBehaviour already registered means an earlier test did this work.
        if (Object::FindClassInfo(ListBehaviour::GetClassIDStatic()) == nullptr)
        {
            RegisterClass_Object();
            RegisterClass_EditorExtension();
            RegisterClass_GameObject();
            RegisterClass_Component();
            RegisterClass_Behaviour();
            RegisterClassCallbacks(ListBehaviour::GetClassIDStatic(), &ListBehaviour::RegisterClassStatic, nullptr, nullptr, nullptr);
            Object::InitializeAllClasses();
            Object::CallInitializeClasses();
            Kesto::GameObject::InitializeClass();
            InitializeMessageHandler();
            BuildMessageHandlerTables();
        }
        Calls().clear();
    }
    void TearDown() override
    {
        // Walks backwards: game objects sit at the front of m_Objects and behaviours at the back,
        // so the behaviours are destroyed before the game objects.
        for (auto i = m_Objects.rbegin(); i != m_Objects.rend(); ++i)
            DestroySingleObject(*i);
    }

    Kesto::GameObject* MakeGameObject()
    {
        auto* go = static_cast<Kesto::GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
        // Inserted at the front so that TearDown reaches it after the behaviours.
        m_Objects.insert(m_Objects.begin(), go);
        return go;
    }
    ListBehaviour* MakeBehaviour(const char* label, int order = 0)
    {
        auto* b = static_cast<ListBehaviour*>(Object::CreateByClassID(215, 0, kMemBaseObject, kRegisterNow));
        b->m_Label = label;
        b->executionOrder = order;
        m_Objects.push_back(b);
        return b;
    }
    // Added to the list as a script on an active game object would be.
    ListBehaviour* Running(const char* label, int order = 0)
    {
        ListBehaviour* b = MakeBehaviour(label, order);
        // Sets the state directly, so these tests need no game object.
        b->UpdateEnabledState(true);
        return b;
    }
    std::vector<std::string> Pass()
    {
        Calls().clear();
        GetBehaviourManager().Update();
        return Calls();
    }

    std::vector<Object*> m_Objects;
};
typedef std::vector<std::string> Names;
} // namespace

TEST_F(BehaviourTest, EnabledStateFollowsEnabledAndActive)
{
    Kesto::GameObject* go = MakeGameObject();
    ListBehaviour* b = MakeBehaviour("b");
    go->AddComponentNoNotify(b);
    // Disabled before the game object becomes active, so activation alone must not add it.
    b->SetEnabled(false);
    go->Activate();
    EXPECT_FALSE(b->IsAddedToManager());
    EXPECT_EQ(b->adds, 0);

    b->SetEnabled(true);
    // The repeated call must change nothing: adds stays at 1.
    b->SetEnabled(true);
    EXPECT_TRUE(b->IsAddedToManager());
    EXPECT_EQ(b->adds, 1);
    EXPECT_EQ(Pass(), Names({ "b" }));

    // Leaving the active hierarchy removes it but keeps it enabled; coming back re-adds it.
    go->Deactivate(0);
    EXPECT_TRUE(b->GetEnabled());
    EXPECT_FALSE(b->IsAddedToManager());
    EXPECT_EQ(b->removes, 1);
    EXPECT_EQ(Pass(), Names());
    go->Activate();
    EXPECT_EQ(b->adds, 2);
    EXPECT_EQ(Pass(), Names({ "b" }));

    // Without an active game object, enabling does not add.
    ListBehaviour* loose = MakeBehaviour("loose");
    loose->SetEnabled(false);
    loose->SetEnabled(true);
    EXPECT_FALSE(loose->IsAddedToManager());
    // It was never added, so turning it off must not call RemoveFromManager.
    loose->UpdateEnabledState(false);
    EXPECT_EQ(loose->removes, 0);
}

// Orders are -1, 0 and 100, joined out of sequence. The second pass must give the same result,
// because each node goes to the back of its active list as it is called, which restores the
// original sequence.
TEST_F(BehaviourTest, ExecutionOrdersRunAscendingInJoinOrder)
{
    Running("c", 100);
    Running("a1", -1);
    Running("b1", 0);
    Running("a2", -1);
    Running("b2", 0);
    EXPECT_EQ(Pass(), Names({ "a1", "a2", "b1", "b2", "c" }));
    EXPECT_EQ(Pass(), Names({ "a1", "a2", "b1", "b2", "c" }));
}

// In the first pass self logs and leaves, then next removes victim before its turn and puts late,
// fresh and after on pending lists, so only two names appear. The second pass integrates those
// lists: order 0 holds next and fresh, order 5 after, order 10 late.
TEST_F(BehaviourTest, ChangesDuringAPass)
{
    ListBehaviour* self = Running("self");
    ListBehaviour* next = Running("next");
    ListBehaviour* victim = Running("victim");
    ListBehaviour* after = Running("after", 5);
    // Nothing has used order 10 yet, so its lists are created in the middle of the walk.
    ListBehaviour* late = MakeBehaviour("late", 10); // an order ahead of the pass
    ListBehaviour* fresh = MakeBehaviour("fresh", 0);

    self->onUpdate = [](ListBehaviour& me) { me.UpdateEnabledState(false); };
    next->onUpdate = [&](ListBehaviour&) {
        victim->UpdateEnabledState(false);
        late->UpdateEnabledState(true);
        fresh->UpdateEnabledState(true);
        after->UpdateEnabledState(false);
        after->UpdateEnabledState(true); // removed and added again: waits for the next pass
    };
    EXPECT_EQ(Pass(), Names({ "self", "next" }));

    // Without this the hook would run again in the second pass and change the lists once more.
    next->onUpdate = nullptr;
    EXPECT_EQ(Pass(), Names({ "next", "fresh", "after", "late" }));
}

TEST_F(BehaviourTest, DestroyedBehaviourLeavesItsList)
{
    Running("a");
    ListBehaviour* b = Running("b");
    Running("c");
    EXPECT_EQ(Pass(), Names({ "a", "b", "c" }));
    // Taken out of m_Objects first, or TearDown would destroy it a second time.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), b));
    DestroySingleObject(b);
    EXPECT_EQ(Pass(), Names({ "a", "c" }));
}

TEST_F(BehaviourTest, EnabledFlagTransfersAsOneAlignedByte)
{
    ListBehaviour* b = MakeBehaviour("b");
    // Serialises the behaviour into a fresh buffer, so two states can be compared byte by byte.
    auto write = [&]() {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer(0);
        transfer.GetCachedWriter().InitWrite(sink);
        b->VirtualTransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();
        return bytes;
    };
    dynamic_array<uint8_t> enabled = write();
    b->SetEnabled(false);
    dynamic_array<uint8_t> disabled = write();
    ASSERT_EQ(enabled.size(), disabled.size());
    ASSERT_GE(enabled.size(), 4u);
    EXPECT_EQ(enabled.size() % 4, 0u);
    // The flag is the last value written: one byte followed by three zero bytes of padding, so it
    // starts four bytes before the end.
    size_t last = enabled.size() - 4;
    EXPECT_EQ(enabled[last], 1);
    EXPECT_EQ(disabled[last], 0);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(enabled[last + i], 0);

    // The behaviour is disabled at this point, so reading the enabled bytes back must really
    // change the flag.
    dynamic_array<uint8_t>& source = enabled;
    MemoryCacheReader reader(source);
    BinaryReadTransfer read(0);
    read.GetCachedReader().InitRead(reader, 0, source.size());
    b->VirtualTransferRead(read);
    EXPECT_TRUE(b->GetEnabled());
    // Reaching the end shows that the read also skips the three padding bytes.
    EXPECT_EQ(read.GetCachedReader().GetPosition(), source.size());
}
