using KestoEngine;

namespace KestoEngineTests
{
    public class UIHoverTintTests
    {
        static readonly Color Base = new Color(0.2f, 0.4f, 0.8f, 1f);
        static readonly Color Hover = new Color(0.6f, 1f, 0.2f, 1f);
        static readonly Color Grey = new Color(0.5f, 0.5f, 0.5f, 1f);

        public static void SameColour(Color expected, Color actual, string label)
        {
            Check.True(Mathf.Abs(expected.r - actual.r) < 1e-4f && Mathf.Abs(expected.g - actual.g) < 1e-4f
                && Mathf.Abs(expected.b - actual.b) < 1e-4f && Mathf.Abs(expected.a - actual.a) < 1e-4f,
                label + ": expected " + expected + ", got " + actual);
        }

        public static void TestHoverPressAndReleaseFadeBetweenTheirColours()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget widget = scene.MakeWidget("Tinted", Base);
                GameObject go = widget.gameObject;
                UIHoverTint tint = go.AddComponent<UIHoverTint>();
                UIKitFrames.Step(0.02);
                SameColour(Base, tint.baseColor, "captured from the widget");
                Check.Same(0.2f, tint.duration, "duration");

                UICamera.SetHighlight(go, true);
                go.SendMessage("OnUiHover", true);
                UIKitFrames.Step(0.1);
                Color half = widget.color;
                Check.True(half.r > Base.r && half.r < Hover.r, "halfway after 0.1 s: " + half);
                UIKitFrames.Step(0.1);
                SameColour(Hover, widget.color, "hovered after 0.2 s");

                go.SendMessage("OnUiPress", true);
                UIKitFrames.Steps(2, 0.1);
                SameColour(Grey, widget.color, "pressed");
                go.SendMessage("OnUiPress", false);
                UIKitFrames.Steps(2, 0.1);
                SameColour(Hover, widget.color, "released over it");

                go.SendMessage("OnUiPress", true);
                UIKitFrames.Steps(2, 0.1);
                UICamera.SetHighlight(go, false);
                go.SendMessage("OnUiPress", false);
                UIKitFrames.Steps(2, 0.1);
                SameColour(Base, widget.color, "released after moving off");
            }
        }

        public static void TestDisablingSnapsBackToTheBaseColour()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget widget = scene.MakeWidget("Tinted", Base);
                UIHoverTint tint = widget.gameObject.AddComponent<UIHoverTint>();
                UIKitFrames.Step(0.02);
                widget.gameObject.SendMessage("OnUiHover", true);
                UIKitFrames.Step(0.1);
                tint.enabled = false;
                SameColour(Base, widget.color, "at once");
                Check.False(widget.GetComponent<UIColorTween>().enabled, "the fade stopped");
                widget.gameObject.SendMessage("OnUiHover", true);
                UIKitFrames.Steps(3, 0.1);
                SameColour(Base, widget.color, "a disabled tint ignores hover");
            }
        }

        public static void TestTheBaseColourReadBeforeStartDoesNotStartIt()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget widget = scene.MakeWidget("Tinted", Base);
                UIHoverTint tint = widget.gameObject.AddComponent<UIHoverTint>();
                SameColour(Base, tint.baseColor, "captured on reading");
                widget.color = Color.red;
                SameColour(Color.red, tint.baseColor, "captured again: not started yet");
                UIKitFrames.Step(0.02);
                widget.color = Color.green;
                SameColour(Color.red, tint.baseColor, "kept once started");
            }
        }

        public static void TestARendererOrALightGivesTheColour()
        {
            using (var scene = new UIControlScene())
            {
                GameObject lamp = scene.Make("Lamp");
                Light light = lamp.AddComponent<Light>();
                light.color = new Color(1f, 0.5f, 0f, 1f);
                UIHoverTint tint = lamp.AddComponent<UIHoverTint>();
                tint.duration = 0f;
                UIKitFrames.Step(0.02);
                SameColour(light.color, tint.baseColor, "the light's colour");
                lamp.SendMessage("OnUiHover", true);
                SameColour(Hover, light.color, "a zero duration jumps");
            }
        }

        public static void TestATargetWithoutColourWarnsOnceAndStops()
        {
            using (var scene = new UIControlScene())
            {
                GameObject parent = scene.Make("Menu");
                GameObject go = scene.Make("Plain");
                go.transform.parent = parent.transform;
                UIHoverTint tint = go.AddComponent<UIHoverTint>();
                UIKitFrames.Step(0.02);
                Check.False(tint.enabled, "disabled");
                Check.Equal(1, LogProbe.Count(UITools.HierarchyPath(go) + UIHoverTint.NoColourSourceWarning), "one warning naming the path");
                go.SendMessage("OnUiHover", true);
                UIKitFrames.Step(0.1);
                Check.Equal(1, LogProbe.Count(UIHoverTint.NoColourSourceWarning), "no more");
            }
        }

        public static void TestAButtonWithoutHitsShowsItsInactiveColourAtOnce()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget widget = scene.MakeWidget("Button", Base);
                GameObject go = widget.gameObject;
                BoxCollider box = go.AddComponent<BoxCollider>();
                box.enabled = false;
                UIButtonControl button = go.AddComponent<UIButtonControl>();
                UIKitFrames.Step(0.02);
                Check.False(button.interactive, "the collider is off");
                SameColour(Grey, widget.color, "inactive at once");
                UICamera.SetHighlight(go, true);
                go.SendMessage("OnUiHover", true);
                go.SendMessage("OnUiPress", true);
                UIKitFrames.Steps(3, 0.1);
                SameColour(Grey, widget.color, "hover and press ignored");

                button.interactive = true;
                Check.True(box.enabled, "the collider holds the state");
                UIKitFrames.Step(0.075);
                Color half = widget.color;
                Check.True(half.b > Grey.b && half.b < Base.b, "halfway after 0.075 s: " + half);
                UIKitFrames.Step(0.075);
                SameColour(Base, widget.color, "back to the base in 0.15 s");

                button.interactive = false;
                UIKitFrames.Step(0.15);
                SameColour(Grey, widget.color, "faded out in 0.15 s");
                UIKitFrames.Step(0.02);
                UIColorTween tween = go.GetComponent<UIColorTween>();
                button.interactive = false;
                Check.False(tween.enabled, "an equal value starts nothing");

                UIButtonControl loose = scene.Make("No Collider").AddComponent<UIButtonControl>();
                Check.False(loose.interactive, "no collider, not interactive");
                loose.interactive = true;
                Check.False(loose.interactive, "and nothing to set");
            }
        }
    
        public static void TestATintTargetDestroyedAfterTheStartIsLeftAlone()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget widget = scene.MakeWidget("Tinted", Base);
                GameObject go = scene.Make("Button");
                UIButtonControl button = go.AddComponent<UIButtonControl>();
                go.AddComponent<BoxCollider>();
                button.tintTarget = widget.gameObject;
                UIKitFrames.Step(0.02);
                KestoEngine.Object.DestroyImmediate(widget.gameObject);
                go.SendMessage("OnUiHover", true);
                go.SendMessage("OnUiPress", true);
                button.interactive = false;
                button.enabled = false;
                Check.True(go.GetComponent<UIColorTween>() == null, "nothing tweened, nothing thrown");
            }
        }
    }
}
