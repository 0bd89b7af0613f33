/*
 * Drives the managed mouse events frame by frame with a faked button and faked hits, and compares
 * the messages that two scripted receivers log. The fixture points the global mouse sources at
 * s_Button and s_Found; a test fills these two, calls DoSendMouseEvents and takes the log. The
 * managed side remembers the hovered and pressed objects between calls, so the order of frames
 * within a test is part of what is tested.
 */
#include <gtest/gtest.h>
#include "Runtime/ExportGenerated/SendMouseEventsBindings.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingStrings.h"

using namespace ScriptingTests;

namespace
{
int s_Button = 0;
// Two pairs of target and camera: elements 0 and 1 are slot 0, elements 2 and 3 are slot 1.
Object* s_Found[4] = {};

int ButtonState() { return s_Button; }
void FindTargets(int, Object* found[4])
{
    for (int i = 0; i < 4; i++)
        found[i] = s_Found[i];
}

class MouseEvents : public ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        ScriptComponentFixture::SetUp();
        // The targets of an earlier test are destroyed objects by now.
        s_Button = 0;
        for (Object*& found : s_Found)
            found = nullptr;
        // Both callbacks are replaced, so neither the real input manager nor a real scene query
        // takes part.
        MouseEventSources sources;
        sources.buttonState = &ButtonState;
        sources.findTargets = &FindTargets;
        SetMouseEventSources(sources);
        MonoScript* script = MakeScript("MouseReceiver");
        for (int i = 0; i < 2; i++)
        {
            m_Targets[i] = &MakeGameObject();
            MonoBehaviour* receiver = AddScript(*m_Targets[i], script);
            // The label becomes the prefix in the log, which is how \"A:Enter;\" is told from
            // \"B:Enter;\".
            void* arguments[] = { CreateScriptingStringOrEmpty(i == 0 ? "A" : "B") };
            MonoObject* raised = nullptr;
            mono_runtime_invoke(receiver->FindMethod("SetLabel")->monoMethod, receiver->GetInstance(), arguments, &raised);
            m_Cameras[i] = &MakeGameObject();
        }
        // Drops what the set-up itself may have logged, so the first frame is compared with its
        // own messages alone.
        TakeLog();
    }

    void TearDown() override
    {
        // The sources are global and outlive the fixture; default ones put the input manager back
        // and remove the fake hits.
        SetMouseEventSources(MouseEventSources());
        ScriptComponentFixture::TearDown();
    }

    Kesto::GameObject* m_Targets[2] = {};
    Kesto::GameObject* m_Cameras[2] = {};
};

// The values are the button bits: 3 is down and held together, 2 is held alone.
enum { kUp = 0, kDown = 3, kHeld = 2 };
}

TEST_F(MouseEvents, PressAndHoverSequencesPerSlot)
{
    Kesto::GameObject* A = m_Targets[0];
    Kesto::GameObject* B = m_Targets[1];
    Kesto::GameObject* C1 = m_Cameras[0];
    Kesto::GameObject* C2 = m_Cameras[1];
    struct Frame
    {
        const char* what;
        int button;
        Kesto::GameObject* slot0[2];
        Kesto::GameObject* slot1[2];
        int mouseUsed;
        const char* log;
    };
    // Each row starts from the state the rows before it left, so rows can't be reordered or
    // removed singly. In \"drag off\", for example, A is still pressed from the row before: it
    // gets Drag, then Exit as the hit changes to B, and B gets Enter and Over.
    const Frame frames[] = {
        { "nothing", kUp, {}, {}, 0, "" },
        { "enter", kUp, { A, C1 }, {}, 0, "A:Enter;A:Over;" },
        { "stay", kUp, { A, C1 }, {}, 0, "A:Over;" },
        { "press", kDown, { A, C1 }, {}, 0, "A:Down;A:Over;" },
        { "drag off", kHeld, { B, C1 }, {}, 0, "A:Drag;A:Exit;B:Enter;B:Over;" },
        { "back", kHeld, { A, C1 }, {}, 0, "A:Drag;B:Exit;A:Enter;A:Over;" },
        { "release over it", kUp, { A, C1 }, {}, 0, "A:UpAsButton;A:Up;A:Over;" },
        { "release again", kUp, { A, C1 }, {}, 0, "A:Over;" },
        { "same object through another camera", kUp, { A, C2 }, {}, 0, "A:Exit;A:Enter;A:Over;" },
        { "press then release elsewhere", kDown, { A, C2 }, {}, 0, "A:Down;A:Over;" },
        { "released over another", kUp, { B, C2 }, {}, 0, "A:Up;A:Exit;B:Enter;B:Over;" },
        { "press over nothing keeps no target", kDown, {}, {}, 0, "B:Exit;" },
        { "release over nothing", kUp, {}, {}, 0, "" },
        { "slot 0 before slot 1", kDown, { A, C1 }, { B, C2 }, 0, "A:Down;A:Enter;A:Over;B:Down;B:Enter;B:Over;" },
        { "GUI used the mouse", kHeld, { A, C1 }, { B, C2 }, 1, "A:Drag;A:Exit;B:Drag;B:Exit;" },
        { "release with no hits", kUp, {}, {}, 1, "A:Up;B:Up;" },
        { "camera without target", kUp, { nullptr, C1 }, { A, nullptr }, 0, "" },
    };
    for (const Frame& f : frames)
    {
        SCOPED_TRACE(f.what);
        s_Button = f.button;
        s_Found[0] = f.slot0[0];
        s_Found[1] = f.slot0[1];
        s_Found[2] = f.slot1[0];
        s_Found[3] = f.slot1[1];
        DoSendMouseEvents(f.mouseUsed, 1);
        EXPECT_EQ(f.log, TakeLog());
    }
}

TEST_F(MouseEvents, ADestroyedPressTargetIsNeverMessagedAgain)
{
    Kesto::GameObject* A = m_Targets[0];
    s_Button = kDown;
    s_Found[0] = A;
    s_Found[1] = m_Cameras[0];
    DoSendMouseEvents(0, 1);
    EXPECT_EQ("A:Down;A:Enter;A:Over;", TakeLog());
    // A is destroyed while it is both pressed and hovered, so the managed side still refers to it
    // in the next two frames.
    DestroyObjectImmediate(A);
    // s_Found holds raw pointers, so the destroyed object must be taken out before the next call
    // reads them.
    s_Found[0] = s_Found[1] = nullptr;
    s_Button = kHeld;
    DoSendMouseEvents(0, 1);
    s_Button = kUp;
    DoSendMouseEvents(0, 1);
    EXPECT_EQ("", TakeLog());

    // The next valid press replaces it.
    s_Button = kDown;
    s_Found[0] = m_Targets[1];
    s_Found[1] = m_Cameras[0];
    DoSendMouseEvents(0, 1);
    // The hit stays on B, so the release counts as a click and gives UpAsButton before Up.
    s_Button = kUp;
    DoSendMouseEvents(0, 1);
    EXPECT_EQ("B:Down;B:Enter;B:Over;B:UpAsButton;B:Up;B:Over;", TakeLog());
}
