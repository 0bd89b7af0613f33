// What the control tests share; named like a test file so that it joins the test assembly.
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // Whole frames of the test program: the real clock moves on, then Start, Update and LateUpdate.
    public static class UIKitFrames
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Step(double seconds);

        public static void Steps(int count, double seconds)
        {
            for (int i = 0; i < count; ++i)
                Step(seconds);
        }
    }

    // A scene for the control tests: components added to it get their Start in the first frame,
    // and the selection and highlights start empty (the kit's scene resets the toggle's current).
    public sealed class UIControlScene : System.IDisposable
    {
        public readonly UIKitTestScene scene = new UIKitTestScene();

        public UIControlScene()
        {
            UIKitFrame.KeepDelayedCalls();
            UICamera.ResetState();
        }

        public GameObject Make(string name) { return scene.Make(name); }

        // An object on layer 0 with a quad widget of a colour, under a panel of its own.
        public TestQuadWidget MakeWidget(string name, Color colour)
        {
            UIWidgetPanel panel = scene.MakePanel(name + " Panel");
            TestQuadWidget widget = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(100f, 100f, 1f));
            widget.name = name;
            widget.color = colour;
            return widget;
        }

        public void Dispose()
        {
            scene.Dispose();
            UICamera.ResetState();
        }
    }

    // Records the messages it receives, in order, as "name:argument".
    public class TestUiListener : MonoBehaviour
    {
        public readonly List<string> heard = new List<string>();

        void OnUiHover(bool isOver) { heard.Add("OnUiHover:" + isOver); }
        void OnUiPress(bool isDown) { heard.Add("OnUiPress:" + isDown); }
        void OnUiClick() { heard.Add("OnUiClick"); }
        void OnUiDoubleClick() { heard.Add("OnUiDoubleClick"); }
        void OnUiSelect(bool selected) { heard.Add("OnUiSelect:" + selected); }
        void OnUiDrag(Vector2 delta) { heard.Add("OnUiDrag:" + delta.x + "," + delta.y); }
        void OnUiDrop(GameObject dragged) { heard.Add("OnUiDrop:" + dragged.name); }
        void OnUiText(string text) { heard.Add("OnUiText:" + text); }
        void OnUiSubmit() { heard.Add("OnUiSubmit"); }
        void OnUiScroll(float delta) { heard.Add("OnUiScroll:" + delta); }
        void OnToggleChanged(bool isOn)
        {
            heard.Add("OnToggleChanged:" + isOn + (UIToggleSwitch.current != null ? "@" + UIToggleSwitch.current.name : "@none"));
        }
        void OnSampleMessage(GameObject sender) { heard.Add("OnSampleMessage:" + sender.name); }
        void OnAnimationDone(ActiveAnimation playback) { heard.Add("OnAnimationDone:" + playback.name); }

        public string Joined() { return string.Join(" ", heard.ToArray()); }
    }
}
