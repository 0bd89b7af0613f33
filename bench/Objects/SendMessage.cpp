// Sends one message to a game object with 16 components of which 2 handle it, against direct
// virtual calls on those two components. Prints the time per send of each and their ratio, best
// and median of five rounds.
// Goal: SendMessage at most 10 times the direct calls
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "bench/BenchGoal.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "bench/BenchSmoke.h"

namespace
{
class BenchComponent : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(BenchComponent, Kesto::Component, 210, false)
public:
    BenchComponent(MemoryLabel label, ObjectCreationMode mode) : Kesto::Component(label, mode) {}
    // Kept out of line: otherwise the compiler guesses the class and inlines the body, and the
    // baseline is an addition instead of two calls.
    __attribute__((noinline)) virtual void OnTransformChanged(int mask) { m_Sum += mask; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
    long m_Sum = 0;
};

class BenchPlain : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(BenchPlain, Kesto::Component, 211, false)
public:
    BenchPlain(MemoryLabel label, ObjectCreationMode mode) : Kesto::Component(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

KESTO_IMPLEMENT_OBJECT_CLASS(BenchComponent)
KESTO_IMPLEMENT_OBJECT_CLASS(BenchPlain)

void OnTransformChangedCallback(Object* receiver, int, MessageData& data)
{
    static_cast<BenchComponent*>(receiver)->OnTransformChanged(data.GetInt());
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

int main(int argc, char** argv)
{
    long iterations = argc > 1 ? atol(argv[1]) : BenchCount(4000000, 4000);

    RegisterClass_Object();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    Object::InitializeAllClasses();
    BenchComponent::RegisterClassStatic();
    BenchPlain::RegisterClassStatic();
    Object::InitializeAllClasses();
    Kesto::GameObject::InitializeClass();
    InitializeMessageHandler();
    RegisterMessageCallback(210, kOnTransformChanged, &OnTransformChangedCallback, MessageIdentifier::kIntParameter);
    BuildMessageHandlerTables();

    Kesto::GameObject* go = static_cast<Kesto::GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
    BenchComponent* handlers[2] = {};
    for (int i = 0; i < 16; ++i)
    {
        bool handles = i == 3 || i == 11;
        Object* c = Object::CreateByClassID(handles ? 210 : 211, 0, kMemBaseObject, kRegisterNow);
        if (handles)
            handlers[i == 3 ? 0 : 1] = static_cast<BenchComponent*>(c);
        go->AddComponentNoNotify(static_cast<Kesto::Component*>(c));
    }

    // Calls through a pointer the optimiser cannot see through.
    BenchComponent* volatile targets[2] = { handlers[0], handlers[1] };
    double direct = 1e30, send = 1e30;
    std::vector<double> ratios;
    for (int round = 0; round < 5; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < iterations; ++i)
        {
            targets[0]->OnTransformChanged(int(i & 7));
            targets[1]->OnTransformChanged(int(i & 7));
        }
        double d = Seconds(start);
        direct = d < direct ? d : direct;

        start = std::chrono::steady_clock::now();
        for (long i = 0; i < iterations; ++i)
        {
            MessageData data(MessageIdentifier::kIntParameter, i & 7);
            go->SendMessage(kOnTransformChanged, data);
        }
        double s = Seconds(start);
        send = s < send ? s : send;
        ratios.push_back(s / d);
    }
    if (handlers[0]->m_Sum != handlers[1]->m_Sum)
        printf("handlers disagree\n");

    printf("SendMessage to 16 components (2 receivers): %.2f ns per send\n", send / double(iterations) * 1e9);
    printf("direct virtual calls on the 2 receivers:    %.2f ns per pair\n", direct / double(iterations) * 1e9);
    PrintBenchGoal("ratio SendMessage / direct", ratios, AtMost(10.0));
    return 0;
}
