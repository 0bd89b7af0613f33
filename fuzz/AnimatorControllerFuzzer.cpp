// max_len: 16384
// The stored data of an animator controller (its name, blob size, controller constant, names
// and clip list) read into a live controller, awoken (the constant is checked) and written
// back. A constant that passes its check is then run: every state machine gets its runtime
// records and is evaluated over a few steps with the parameters at their defaults and then
// at values taken from the input, so the check is shown to keep evaluation in bounds.
#include "fuzz/FuzzSupport.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Tarvel/blendtree/BlendTree.h"
#include "Runtime/Tarvel/statemachine/StateMachine.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    // The input of the current call, borrowed and not copied. The callback receives only the
    // object, so Run reaches the bytes through these two.
    const uint8_t* s_Data = nullptr;
    size_t s_Size = 0;

    // Finds the largest leaf count among the blend trees of all states, caps it at 1024, doubles
    // it and returns at least 2. The cap bounds the buffers a hostile count can ask for: 0 leaves
    // give 2, 5 give 10, 3000 give 2048.
    uint32_t LeafCapacity(const tarvel::ControllerConstant& constant)
    {
        uint32_t most = 0;
        for (uint32_t m = 0; m < constant.m_StateMachineCount; ++m)
        {
            const tarvel::StateMachineConstant& machine = constant.GetStateMachine(m);
            for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
            {
                const tarvel::StateConstant& state = machine.GetState(s);
                for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
                    most = std::max(most, tarvel::GetBlendTreeMaxLeafCount(*state.m_BlendTreeConstantArray.Get()[t].Get()));
            }
        }
        return std::max(2u, std::min(most, 1024u) * 2);
    }

    // Builds the runtime records for each state machine in turn, evaluates it for six steps and
    // frees them before the next one.
    void Run(const tarvel::ControllerConstant& constant)
    {
        using namespace tarvel;
        memory::TarvelAllocator allocator(kMemAnimation);
        ValueArray* values = CreateValueArray(constant.m_Values.Get(), allocator);
        if (values == nullptr)
            return;
        // The defaults are copied into a separate array, so the parameter writes below leave the
        // controller's constant alone. All machines share this array, so values written for one
        // are still there when the next starts.
        ValueArrayCopy(*constant.m_DefaultValues.Get(), *values);
        const uint32_t capacity = LeafCapacity(constant);
        for (uint32_t m = 0; m < constant.m_StateMachineCount; ++m)
        {
            const StateMachineConstant& machine = constant.GetStateMachine(m);
            StateMachineMemory* memory = CreateStateMachineMemory(machine, allocator);
            StateMachineWorkspace* workspace = CreateStateMachineWorkspace(machine, capacity, allocator);
            StateMachineOutput* output = CreateStateMachineOutput(machine, capacity, allocator);
            // Evaluation needs all three records. The Destroy calls sit outside this block, so a
            // partly created set is released too.
            if (memory != nullptr && workspace != nullptr && output != nullptr)
            {
                workspace->m_Values = constant.m_Values.Get();
                // The extra element keeps the array non-empty when the machine has no motion sets.
                // The input holds a raw pointer to it, so it must outlive the steps.
                std::vector<float> weights(machine.m_MotionSetCount + 1, 1.0f);
                StateMachineInput input;
                input.m_Values = values;
                input.m_MotionSetWeights = weights.data();
                for (int step = 0; step < 6; ++step)
                {
                    // Steps 0 to 2 run before the parameters are overwritten, steps 3 to 5 after.
                    // The size tests in the loops leave the values unchanged when the input is too
                    // short.
                    if (step == 3)
                    {
                        // Parameters from the input's last bytes.
                        for (uint32_t i = 0; i < values->m_FloatCount && s_Size >= 4; ++i)
                            memcpy(values->m_FloatValues.Get() + i, s_Data + s_Size - 4, 4);
                        // Bool i takes bit i % 8 of the last byte: a last byte of 5 sets bools 0
                        // and 2, and the pattern repeats from bool 8.
                        for (uint32_t i = 0; i < values->m_BoolCount && s_Size >= 1; ++i)
                            values->m_BoolValues.Get()[i] = (s_Data[s_Size - 1] >> (i % 8)) & 1;
                        for (uint32_t i = 0; i < values->m_IntCount && s_Size >= 2; ++i)
                            values->m_IntValues.Get()[i] = s_Data[s_Size - 2];
                    }
                    // The time step grows from 0.1 to 0.6, so evaluation sees short and long
                    // steps.
                    input.m_DeltaTime = 0.1f * float(step + 1);
                    EvaluateStateMachine(machine, input, *output, *memory, *workspace);
                }
            }
            DestroyStateMachineOutput(output, allocator);
            DestroyStateMachineWorkspace(workspace, allocator);
            DestroyStateMachineMemory(memory, allocator);
        }
        DestroyValueArray(values, allocator);
    }

    void Use(Object& object)
    {
        AnimatorController& controller = static_cast<AnimatorController&>(object);
        controller.StringFromID(0);
        // Without a constant there is nothing to evaluate, and the input ends here.
        if (const tarvel::ControllerConstant* constant = controller.GetControllerConstant())
            Run(*constant);
    }
}

// libFuzzer calls this once, before the first input, so the engine is started a single time for
// the whole run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallAnimationClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Set before the read below, because Use runs inside it and needs them.
    s_Data = data;
    s_Size = size;
    Object* object = Object::CreateByClassID(AnimatorController::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    // The reader gets the whole input. The tail that supplies the parameter values is not cut off,
    // so those bytes can serve as stored data as well.
    ReadAwakeAndWriteBack(*object, data, size, &Use);
    DestroySingleObject(object);
    return 0;
}
