/*
 * Calls registered behaviours once per pass, in ascending execution order. Each order owns an
 * active and a pending circular list; AddBehaviour puts nodes on the pending one, and a pass first
 * splices pending onto active, then walks the active lists. The four managers share that walk and
 * differ only in the method they call. Their single instances exist between
 * CreateBehaviourManagers and DestroyBehaviourManagers, so the getters may be used only in
 * between.
 */
#include "Runtime/BaseClasses/BehaviourManager.h"

#include "Runtime/BaseClasses/Behaviour.h"

namespace
{
void MakeEmptyHead(BehaviourListNode& head)
{
    head.prev = head.next = &head;
}

bool IsEmptyList(const BehaviourListNode& head)
{
    return head.next == &head;
}

void PushBack(BehaviourListNode& head, BehaviourListNode& node)
{
    // head.prev must still be the old tail until its next pointer is set, so it is overwritten
    // last. In an empty list the old tail is the head itself, and the same four writes work.
    node.prev = head.prev;
    node.next = &head;
    head.prev->next = &node;
    head.prev = &node;
}

// Moves all nodes of source, in order, to the end of target; source ends up empty.
void SpliceToBack(BehaviourListNode& target, BehaviourListNode& source)
{
    // An empty source points at itself, so splicing it would link the source's head into target as
    // if it were a behaviour.
    if (IsEmptyList(source))
        return;
    BehaviourListNode* first = source.next;
    BehaviourListNode* last = source.prev;
    first->prev = target.prev;
    target.prev->next = first;
    last->next = &target;
    target.prev = last;
    MakeEmptyHead(source);
}

// A list head that is itself never in a list: its destructor must not unlink anything.
struct ListHead : BehaviourListNode
{
    ListHead() { MakeEmptyHead(*this); }
    ~ListHead()
    {
        // Detach whatever is still linked so no behaviour keeps a pointer to the dead head.
        while (!IsEmptyList(*this))
            next->RemoveFromList();
        // Null links turn the base destructor's RemoveFromList into a no-op.
        prev = next = nullptr;
    }
};

BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;
} // namespace

void BehaviourListNode::RemoveFromList()
{
    // Makes removal repeatable: a node in no list is left alone.
    if (prev == nullptr)
        return;
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
}

struct BaseBehaviourManager::Lists
{
    ListHead active;
    ListHead pending;
};

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (ListMap::value_type& entry : m_Lists)
        delete entry.second;
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    // A node has one pair of links, so it must leave its old list before it can join another.
    node.RemoveFromList();
    Lists*& lists = m_Lists[executionOrder];
    if (lists == nullptr)
        lists = new Lists();
    PushBack(lists->pending, node);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (ListMap::value_type& entry : m_Lists)
        SpliceToBack(entry.second->active, entry.second->pending);
}

template<class Call>
void BaseBehaviourManager::CommonUpdate(Call call)
{
    IntegrateLists();
    // Map nodes are stable, so orders created by the calls do not disturb the walk; their
    // active lists stay empty until the next pass.
    for (ListMap::value_type& entry : m_Lists)
    {
        // The active list is emptied into a local one, and each node returns to active before its
        // call. A callback can therefore remove or destroy any behaviour, itself included: the
        // node is not touched after the call, and the loop rereads remaining.next. With A, B, C,
        // if A removes B, C comes next.
        BehaviourListNode& active = entry.second->active;
        ListHead remaining;
        SpliceToBack(remaining, active);
        while (!IsEmptyList(remaining))
        {
            BehaviourListNode* node = remaining.next;
            node->RemoveFromList();
            PushBack(active, *node);
            call(*node->owner);
        }
    }
}

void BehaviourManager::Update()
{
    CommonUpdate([](Behaviour& behaviour) { behaviour.Update(); });
}

void FixedBehaviourManager::Update()
{
    CommonUpdate([](Behaviour& behaviour) { behaviour.FixedUpdate(); });
}

void LateBehaviourManager::Update()
{
    CommonUpdate([](Behaviour& behaviour) { behaviour.LateUpdate(); });
}

void UpdateManager::Update()
{
    CommonUpdate([](Behaviour& behaviour) { behaviour.Update(); });
}

BehaviourManager& GetBehaviourManager() { return *s_BehaviourManager; }
FixedBehaviourManager& GetFixedBehaviourManager() { return *s_FixedBehaviourManager; }
LateBehaviourManager& GetLateBehaviourManager() { return *s_LateBehaviourManager; }
UpdateManager& GetUpdateManager() { return *s_UpdateManager; }

void CreateBehaviourManagers()
{
    // All four are created and cleared together, so testing one is enough.
    if (s_BehaviourManager != nullptr)
        return;
    s_BehaviourManager = new BehaviourManager();
    s_FixedBehaviourManager = new FixedBehaviourManager();
    s_LateBehaviourManager = new LateBehaviourManager();
    s_UpdateManager = new UpdateManager();
}

void DestroyBehaviourManagers()
{
    delete s_BehaviourManager;
    delete s_FixedBehaviourManager;
    delete s_LateBehaviourManager;
    delete s_UpdateManager;
    s_BehaviourManager = nullptr;
    s_FixedBehaviourManager = nullptr;
    s_LateBehaviourManager = nullptr;
    s_UpdateManager = nullptr;
}
