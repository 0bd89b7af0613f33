#pragma once

#include <map>

class Behaviour;

// Membership of a behaviour in one update list. Lists are circular with a head node whose
// owner is null; a node with a null previous pointer is in no list.
struct BehaviourListNode
{
    BehaviourListNode* prev;
    BehaviourListNode* next;
    Behaviour* owner;

    explicit BehaviourListNode(Behaviour* o = nullptr) : prev(nullptr), next(nullptr), owner(o) {}
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;
    ~BehaviourListNode() { RemoveFromList(); }

    bool IsInList() const { return prev != nullptr; }
    void RemoveFromList();
};

// One call list of the player loop, ordered by execution order. Behaviours added during a pass
// wait in a pending list until the next pass; removing one during a pass is always safe.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    virtual ~BaseBehaviourManager();

    // One pass over every registered behaviour.
    virtual void Update() = 0;

    // Appends the node to the pending list of its execution order (unlinking it first).
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    static void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }
    // Moves every pending list, in order, to the end of its active list.
    void IntegrateLists();

protected:
    template<class Call>
    void CommonUpdate(Call call);

private:
    struct Lists;
    typedef std::map<int, Lists*> ListMap;
    ListMap m_Lists;
};

class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Valid between the class initialisation and clean-up of Behaviour.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();

void CreateBehaviourManagers();
void DestroyBehaviourManagers();
