// One update pass over 100,000 behaviours spread over 4 execution orders, against a plain loop
// of virtual Update calls over the same behaviours. Prints the time of each and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"

// Compares the cost of the manager's update pass with that of calling Update straight through base
// pointers. A behaviour carries its own list node and hands it to the manager under its order when
// AddToManager runs, so main sets the order before it enables the object. Both timed loops reach
// the same Update and bump the same counter, which main sums at the end to prove that no call was
// lost or doubled. The managers are created before the first behaviour and destroyed after the
// last one is deleted.
class BenchBehaviour : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(BenchBehaviour, Behaviour, 215, false)
public:
    BenchBehaviour(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Node(this) {}
    void Update() override { ++counter; }
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, order); }
    void RemoveFromManager() override { BaseBehaviourManager::RemoveBehaviour(m_Node); }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    int order = 0;
    unsigned counter = 0;

private:
    BehaviourListNode m_Node;
};

KESTO_IMPLEMENT_OBJECT_CLASS(BenchBehaviour)

namespace
{
const int kBehaviourCount = 100000;
const int kOrders[] = { -100, -1, 0, 50 };
const int kRounds = 30;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}
} // namespace

int main()
{
    CreateBehaviourManagers();
    std::vector<BenchBehaviour*> behaviours;
    behaviours.reserve(kBehaviourCount);
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        BenchBehaviour* b = new BenchBehaviour(kMemBaseObject, kRegisterNow);
        // The orders are dealt out in turn, 25,000 behaviours to each, so neighbours in creation
        // order belong to different orders. The 4 has to match the length of kOrders.
        b->order = kOrders[i % 4];
        b->UpdateEnabledState(true);
        behaviours.push_back(b);
    }
    std::vector<Behaviour*> plain(behaviours.begin(), behaviours.end());

    double bestPass = 1e30, bestPlain = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        auto t0 = std::chrono::steady_clock::now();
        GetBehaviourManager().Update();
        auto t1 = std::chrono::steady_clock::now();
        for (Behaviour* b : plain)
            b->Update();
        auto t2 = std::chrono::steady_clock::now();
        bestPass = std::min(bestPass, Seconds(t0, t1));
        bestPlain = std::min(bestPlain, Seconds(t1, t2));
    }

    unsigned long long calls = 0;
    for (BenchBehaviour* b : behaviours)
        calls += b->counter;
    printf("behaviours: %d in %d execution orders, calls: %llu\n", kBehaviourCount, 4, calls);
    printf("manager pass: %.3f ms\n", bestPass * 1e3);
    printf("plain virtual loop: %.3f ms\n", bestPlain * 1e3);
    printf("ratio (pass / plain loop): %.2f\n", bestPass / bestPlain);

    for (BenchBehaviour* b : behaviours)
        delete b;
    DestroyBehaviourManagers();
    // Each round reaches every behaviour twice, so the expected sum is 2 * 30 * 100,000 =
    // 6,000,000; any other count makes the exit code 1.
    return calls == 2ull * kRounds * kBehaviourCount ? 0 : 1;
}
