// Three state machines, each playing a 9-child 2D freeform directional tree, evaluated once per
// step (blend weights, leaves, durations, times), against copying their outputs (the leaf
// arrays of both states) once per step. Prints the ratio.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "Runtime/Tarvel/blendtree/BlendTree.h"
#include "Runtime/Tarvel/controller/ControllerBuilder.h"
#include "Runtime/Tarvel/statemachine/StateMachine.h"

using namespace tarvel;

namespace
{
    // Three identical state machines are built around a nine-child tree, evaluated over a moving
    // pair of parameters, and compared with a plain copy of their leaf arrays. The parameter
    // values, the input and the motion set weight are shared, so one update per step reaches each
    // machine. Each machine has its own constant, memory, workspace and output, and its constant
    // has to be prepared against the parameter table before it is evaluated. The copy loop runs
    // second because it reads the outputs the evaluation left behind.
    typedef std::chrono::steady_clock Clock;
    const int kMachines = 3;
    const int kSteps = 200000;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    struct Machine
    {
        StateMachineConstant* constant = nullptr;
        StateMachineMemory* memory = nullptr;
        StateMachineWorkspace* workspace = nullptr;
        StateMachineOutput* output = nullptr;
    };
}

int main()
{
    memory::ChainedAllocator allocator;
    const builder::Parameter parameters[2] = { { "X", kFloatType, 0 }, { "Y", kFloatType, 0 } };
    ValueArrayConstant* constant = builder::MakeParameters(allocator, parameters, 2);
    ValueArray* values = CreateValueArray(constant, allocator);
    // Child 0 sits at the origin; the loop places the other eight around it.
    Vector2 positions[9] = { { 0, 0 } };
    uint32_t clips[9];
    float durations[9];
    for (int i = 0; i < 9; ++i)
    {
        // The angle grows by 45 degrees per child, with radius 1 for odd and 2 for even indices:
        // child 1 lands at about (0.71, 0.71), child 2 at (0, 2).
        if (i > 0)
            positions[i] = { std::cos(float(i) * 0.785398f) * (i % 2 ? 1.0f : 2.0f), std::sin(float(i) * 0.785398f) * (i % 2 ? 1.0f : 2.0f) };
        clips[i] = 100 + uint32_t(i);
        durations[i] = 1.0f + 0.1f * float(i);
    }
    Machine machines[kMachines];
    float weights[1] = { 1.0f };
    for (Machine& m : machines)
    {
        BlendTreeConstant* tree = builder::Make2dTree(allocator, kFreeformDirectional2d, "X", "Y", positions, clips, durations, 9);
        const uint32_t slot = 0;
        StateConstant* state = builder::MakeState(allocator, "Move", nullptr, 0, &tree, &slot, 1, 1.0f);
        m.constant = builder::MakeStateMachine(allocator, &state, 1, nullptr, 0, 0, 1);
        const uint32_t capacity = 2 * GetBlendTreeMaxLeafCount(*tree);
        m.memory = CreateStateMachineMemory(*m.constant, allocator);
        m.workspace = CreateStateMachineWorkspace(*m.constant, capacity, allocator);
        m.output = CreateStateMachineOutput(*m.constant, capacity, allocator);
        // PrepareStateMachineConstant returns null on success. It stands last in the condition, so
        // it runs only when the three allocations have succeeded.
        if (m.memory == nullptr || m.workspace == nullptr || m.output == nullptr || PrepareStateMachineConstant(*m.constant, constant) != nullptr)
        {
            fprintf(stderr, "the state machines could not be built\n");
            return 1;
        }
        // The workspace gets the description of the parameters; their current values travel in the
        // input.
        m.workspace->m_Values = constant;
    }
    StateMachineInput input;
    input.m_DeltaTime = 1.0f / 60.0f;
    input.m_Values = values;
    input.m_MotionSetWeights = weights;

    float sink = 0;
    Clock::time_point start = Clock::now();
    for (int step = 0; step < kSteps; ++step)
    {
        // The slightly different rates move the point over the square from -1.5 to 1.5 instead of
        // round one circle, so the blend weights keep changing. Step 0 starts at (1.5, 0).
        values->SetFloat(0, std::cos(float(step) * 0.001f) * 1.5f);
        values->SetFloat(1, std::sin(float(step) * 0.0013f) * 1.5f);
        for (Machine& m : machines)
        {
            EvaluateStateMachine(*m.constant, input, *m.output, *m.memory, *m.workspace);
            sink += m.output->m_Current->m_MotionSets[0].m_Weights[0];
        }
    }
    const double evaluate = Seconds(start);

    // The baseline: the same outputs copied, leaf arrays of the current and next state.
    const uint32_t capacity = machines[0].output->m_Current->m_MotionSets[0].m_Capacity;
    // Each row has 64 entries, which is the upper limit for the leaf capacity copied below. The
    // indices are machine, then current or next state, then leaf.
    static float weightsOut[kMachines][2][64];
    static int32_t slotsOut[kMachines][2][64];
    static float offsetsOut[kMachines][2][64];
    start = Clock::now();
    for (int step = 0; step < kSteps; ++step)
    {
        for (int i = 0; i < kMachines; ++i)
        {
            const StateBlendOutput* blends[2] = { machines[i].output->m_Current, machines[i].output->m_Next };
            for (int b = 0; b < 2; ++b)
            {
                const MotionSetLeaves& leaves = blends[b]->m_MotionSets[0];
                memcpy(weightsOut[i][b], leaves.m_Weights, capacity * sizeof(float));
                memcpy(slotsOut[i][b], leaves.m_ClipSlots, capacity * sizeof(int32_t));
                memcpy(offsetsOut[i][b], leaves.m_CycleOffsets, capacity * sizeof(float));
            }
            // Writing to the source between steps makes the next copy read memory that has changed
            // hands; the amount is too small to matter to the checksum.
            machines[i].output->m_Current->m_MotionSets[0].m_Weights[0] += 1e-9f;
            sink += weightsOut[i][0][step % capacity];
        }
    }
    const double copy = Seconds(start);

    printf("steps: %d, state machines: %d, tree: 9-child freeform directional, leaf capacity %u\n", kSteps, kMachines, capacity);
    // A step covers all three machines, so a single evaluation takes about a third of the printed
    // figure.
    printf("evaluate:            %.1f ns/step\n", evaluate * 1e9 / kSteps);
    printf("copy outputs:        %.1f ns/step (baseline)\n", copy * 1e9 / kSteps);
    printf("ratio evaluate/copy: %.2f (checksum %g)\n", evaluate / copy, double(sink));
    return 0;
}
