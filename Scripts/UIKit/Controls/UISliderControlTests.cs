using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    // Records the slider's change message with the slider reporting it.
    public class TestSliderListener : MonoBehaviour
    {
        public readonly List<string> heard = new List<string>();
        public List<string> shared;

        void OnSliderChanged(float v)
        {
            string line = "message:" + v + "@" + (UISliderControl.current != null ? UISliderControl.current.name : "none");
            heard.Add(line);
            if (shared != null)
                shared.Add(line);
        }
    }

    public class UISliderControlTests
    {
        // A slider whose fill is a 200 x 20 quad widget at the slider's origin.
        static UISliderControl MakeSlider(UIControlScene scene, string name, int steps, out TestQuadWidget fill)
        {
            UIWidgetPanel panel = scene.scene.MakePanel(name + " Panel");
            GameObject go = scene.Make(name);
            go.transform.parent = panel.transform;
            fill = scene.scene.MakeWidget<TestQuadWidget>(panel, new Vector3(200f, 20f, 1f));
            fill.transform.parent = go.transform;
            UISliderControl slider = go.AddComponent<UISliderControl>();
            slider.fillTarget = fill.transform;
            slider.stepCount = steps;
            return slider;
        }

        public static void TestSteppedAndClampedValues()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget fill;
                UISliderControl slider = MakeSlider(scene, "Slider", 5, out fill);
                UIKitFrames.Step(0.02);
                Check.Equal(new Vector2(200f, 20f), slider.fullExtent, "the extent from the fill's scale");
                // set, stepped value
                float[][] cases = {
                    new float[] { 0.1f, 0f }, new float[] { 0.13f, 0.25f }, new float[] { 0.4f, 0.5f },
                    new float[] { 0.7f, 0.75f }, new float[] { 0.9f, 1f }, new float[] { 0.0005f, 0f },
                    new float[] { -3f, 0f }, new float[] { 7f, 1f },
                };
                foreach (float[] c in cases)
                {
                    slider.value = c[0];
                    Check.Same(c[1], slider.value, "stepped " + c[0]);
                    Check.Same(200f * c[1], fill.transform.localScale.x, "fill length " + c[0]);
                    Check.Equal(c[1] > 0f, fill.enabled, "fill widget shown " + c[0]);
                }

                TestQuadWidget plainFill;
                UISliderControl plain = MakeSlider(scene, "Plain", 0, out plainFill);
                UIKitFrames.Step(0.02);
                float[][] raw = { new float[] { 0.0005f, 0f }, new float[] { -3f, 0f }, new float[] { 7f, 1f }, new float[] { 0.3f, 0.3f },
                    new float[] { float.NaN, 0f }, new float[] { 0.6f, 0.6f } };
                foreach (float[] c in raw)
                {
                    plain.value = c[0];
                    Check.Same(c[1], plain.value, "continuous " + c[0]);
                }
            }
        }

        public static void TestOnlyAChangeOfTheSteppedValueIsReportedMessageFirst()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget fill;
                UISliderControl slider = MakeSlider(scene, "Slider", 5, out fill);
                var order = new List<string>();
                TestSliderListener listener = slider.gameObject.AddComponent<TestSliderListener>();
                listener.shared = order;
                slider.notifyTarget = slider.gameObject;
                slider.onValueChanged = v => order.Add("callback:" + v + "@" + (UISliderControl.current != null ? UISliderControl.current.name : "none"));
                UIKitFrames.Step(0.02);
                Check.Equal("message:1@Slider callback:1@Slider", string.Join(" ", order.ToArray()), "Start reports the initial value once");
                order.Clear();
                slider.value = 0.55f;
                slider.value = 0.45f;
                slider.value = 0.6f;
                Check.Equal("message:0.5@Slider callback:0.5@Slider", string.Join(" ", order.ToArray()), "moves within one step send nothing");
                Check.True(UISliderControl.current == null, "current only during the report");
            }
        }

        public static void TestArrowKeysStepAndKeyboardPressesAreIgnored()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget fill;
                UISliderControl stepped = MakeSlider(scene, "Stepped", 5, out fill);
                UISliderControl plain = MakeSlider(scene, "Plain", 0, out fill);
                UISliderControl vertical = MakeSlider(scene, "Vertical", 0, out fill);
                vertical.direction = UISliderControl.Direction.Vertical;
                UIKitFrames.Step(0.02);
                // slider, key, expected value after it (each starts at 0.5)
                object[][] cases = {
                    new object[] { stepped, KeyCode.LeftArrow, 0.25f }, new object[] { stepped, KeyCode.RightArrow, 0.75f },
                    new object[] { stepped, KeyCode.UpArrow, 0.5f }, new object[] { plain, KeyCode.LeftArrow, 0.375f },
                    new object[] { plain, KeyCode.RightArrow, 0.625f }, new object[] { vertical, KeyCode.UpArrow, 0.625f },
                    new object[] { vertical, KeyCode.DownArrow, 0.375f }, new object[] { vertical, KeyCode.RightArrow, 0.5f },
                };
                foreach (object[] c in cases)
                {
                    UISliderControl s = (UISliderControl)c[0];
                    s.value = 0.5f;
                    s.gameObject.SendMessage("OnUiKey", (KeyCode)c[1]);
                    Check.Same((float)c[2], s.value, s.name + " " + c[1]);
                }
                stepped.value = 0.5f;
                UICamera.activePointerId = -100;
                UICamera.activePointer = UICamera.keyPointer;
                stepped.gameObject.SendMessage("OnUiPress", true);
                Check.Same(0.5f, stepped.value, "a press from the keys does not move it");
                Check.Equal(UICamera.ClickPolicy.Always, UICamera.keyPointer.clickPolicy, "nor cancels the click");
            }
        }

        public static void TestAThumbFollowsTheFillAndAnInvertedFilledSpriteFromTheFarEnd()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget fill;
                UISliderControl slider = MakeSlider(scene, "Slider", 0, out fill);
                GameObject thumb = scene.Make("Thumb");
                thumb.transform.parent = slider.transform;
                thumb.transform.localPosition = new Vector3(0f, 7f, 0f);
                slider.thumb = thumb.transform;
                UIKitFrames.Step(0.02);
                slider.value = 0.25f;
                Check.Equal(new Vector3(50f, 7f, 0f), thumb.transform.localPosition, "at the fill's end");

                UIWidgetPanel panel = scene.scene.MakePanel("Filled Panel");
                GameObject go = scene.Make("Filled");
                go.transform.parent = panel.transform;
                UISpriteWidget sprite = UITools.CreateWidget<UISpriteWidget>(go);
                sprite.transform.localScale = new Vector3(100f, 10f, 1f);
                sprite.type = UISpriteWidget.SpriteType.Filled;
                sprite.fillDirection = UISpriteWidget.FillDirection.Horizontal;
                sprite.reverseFill = true;
                GameObject knob = scene.Make("Knob");
                knob.transform.parent = go.transform;
                UISliderControl filled = go.AddComponent<UISliderControl>();
                filled.fillTarget = sprite.transform;
                filled.thumb = knob.transform;
                UIKitFrames.Step(0.02);
                filled.value = 0.25f;
                Check.Same(0.25f, sprite.fillAmount, "the fill amount");
                Check.Equal(new Vector3(100f, 10f, 1f), sprite.transform.localScale, "the sprite keeps its scale");
                Check.Same(75f, knob.transform.localPosition.x, "the extent less the filled length");
            }
        }

        public static void TestNothingToMeasureWarnsOnce()
        {
            using (var scene = new UIControlScene())
            {
                LogProbe.Clear();
                UISliderControl bare = scene.Make("Bare").AddComponent<UISliderControl>();
                UIKitFrames.Step(0.02);
                Check.Equal(1, LogProbe.Count(UIChoiceConstants.SliderNothingToMeasureWarning), "the warning");
                bare.value = 0.5f;
                Check.Same(0.5f, bare.value, "the value still stored");
                Check.Equal(1, LogProbe.Count(UIChoiceConstants.SliderNothingToMeasureWarning), "once");
            }
        }

        public static void TestTintBlendsByTheSteppedValueKeepingAlpha()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget fill;
                UISliderControl slider = MakeSlider(scene, "Slider", 0, out fill);
                slider.notifyTarget = slider.gameObject;
                UISliderTint tint = slider.gameObject.AddComponent<UISliderTint>();
                tint.widget = fill;
                fill.color = new Color(0f, 0f, 0f, 0.5f);
                UIKitFrames.Step(0.02);
                Color yellow = new Color(1f, 235f / 255f, 4f / 255f, 0.5f);
                // value, colour
                object[][] cases = {
                    new object[] { 0f, new Color(1f, 0f, 0f, 0.5f) },
                    new object[] { 0.25f, new Color(1f, 235f / 510f, 2f / 255f, 0.5f) },
                    new object[] { 0.5f, yellow },
                    new object[] { 0.75f, new Color(0.5f, (1f + 235f / 255f) * 0.5f, 2f / 255f, 0.5f) },
                    new object[] { 1f, new Color(0f, 1f, 0f, 0.5f) },
                };
                foreach (object[] c in cases)
                {
                    slider.value = (float)c[0];
                    Color want = (Color)c[1];
                    Color got = fill.color;
                    Check.Near(want.r, got.r, 1e-5, "r at " + c[0]);
                    Check.Near(want.g, got.g, 1e-5, "g at " + c[0]);
                    Check.Near(want.b, got.b, 1e-5, "b at " + c[0]);
                    Check.Near(0.5, got.a, 1e-5, "alpha kept at " + c[0]);
                }
                tint.colors = new Color[0];
                slider.value = 0.2f;
                Check.Near(0.5, fill.color.a, 1e-5, "an empty colour list changes nothing");
            }
        }

        public static void TestVolumeSliderShowsAndStoresTheEffectsVolume()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget fill;
                UISliderControl slider = MakeSlider(scene, "Volume", 0, out fill);
                UITools.effectsVolume = 0.3f;
                slider.gameObject.AddComponent<UIVolumeSlider>();
                UIKitFrames.Step(0.02);
                Check.Same(0.3f, slider.value, "shows the stored volume");
                Check.True(slider.notifyTarget == slider.gameObject, "hears its slider");
                slider.value = 0.8f;
                Check.Same(0.8f, UITools.effectsVolume, "writes each change back");
            }
        }
    }
}
