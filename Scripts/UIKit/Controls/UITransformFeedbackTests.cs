using KestoEngine;

namespace KestoEngineTests
{
    public class UITransformFeedbackTests
    {
        static void Near(Vector3 expected, Vector3 actual, string label)
        {
            Check.True((expected - actual).magnitude < 1e-4f, label + ": expected " + expected + ", got " + actual);
        }

        public static void TestTheDefaultsAreThePartsAmounts()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Feedback");
                UIOffsetFeedback offset = go.AddComponent<UIOffsetFeedback>();
                UIRotationFeedback rotation = go.AddComponent<UIRotationFeedback>();
                UIScaleFeedback scale = go.AddComponent<UIScaleFeedback>();
                Near(Vector3.zero, offset.hoverOffset, "hover offset");
                Near(new Vector3(2f, -2f, 0f), offset.pressedOffset, "pressed offset");
                Near(Vector3.zero, rotation.hoverAngles, "hover angles");
                Near(Vector3.zero, rotation.pressedAngles, "pressed angles");
                Near(new Vector3(1.1f, 1.1f, 1.1f), scale.hoverScale, "hover scale");
                Near(new Vector3(1.05f, 1.05f, 1.05f), scale.pressedScale, "pressed scale");
                Check.True(offset.duration == 0.2f && rotation.duration == 0.2f && scale.duration == 0.2f, "0.2 s each");
            }
        }

        public static void TestScaleFollowsHoverPressAndRelease()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Button");
                go.transform.localScale = new Vector3(100f, 50f, 1f);
                UIScaleFeedback feedback = go.AddComponent<UIScaleFeedback>();
                UIKitFrames.Step(0.02);
                UICamera.SetHighlight(go, true);
                go.SendMessage("OnUiHover", true);
                UIScaleTween tween = go.GetComponent<UIScaleTween>();
                Check.Equal(UITweener.TweenShape.AccelerateDecelerate, tween.shape, "eased in and out");
                UIKitFrames.Steps(2, 0.1);
                Near(new Vector3(110f, 55f, 1.1f), go.transform.localScale, "hovered");
                go.SendMessage("OnUiPress", true);
                UIKitFrames.Steps(2, 0.1);
                Near(new Vector3(105f, 52.5f, 1.05f), go.transform.localScale, "pressed");
                go.SendMessage("OnUiPress", false);
                UIKitFrames.Steps(2, 0.1);
                Near(new Vector3(110f, 55f, 1.1f), go.transform.localScale, "released over it: the hover value");
                go.SendMessage("OnUiPress", true);
                UICamera.SetHighlight(go, false);
                go.SendMessage("OnUiPress", false);
                UIKitFrames.Steps(2, 0.1);
                Near(new Vector3(100f, 50f, 1f), go.transform.localScale, "released away: the rest");
            }
        }

        public static void TestOffsetRestIsCapturedOnceAndDisablingSnapsToIt()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Button");
                go.transform.localPosition = new Vector3(10f, 20f, 0f);
                UIOffsetFeedback feedback = go.AddComponent<UIOffsetFeedback>();
                go.SendMessage("OnUiPress", true);
                UIKitFrames.Step(0.1);
                Vector3 midway = go.transform.localPosition;
                Check.True(midway.x > 10f && midway.x < 12f, "moving toward (12, 18): " + midway);
                feedback.enabled = false;
                Near(new Vector3(10f, 20f, 0f), go.transform.localPosition, "snapped back at once");
                Check.False(go.GetComponent<UIPositionTween>().enabled, "the tween stopped");
                go.transform.localPosition = new Vector3(50f, 50f, 0f);
                feedback.enabled = true;
                go.SendMessage("OnUiHover", false);
                UIKitFrames.Steps(3, 0.1);
                Near(new Vector3(10f, 20f, 0f), go.transform.localPosition, "the first rest, never refreshed");
            }
        }

        public static void TestRotationWithItsZeroDefaultsNeverTurns()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Button");
                go.transform.localRotation = Quaternion.Euler(0f, 0f, 30f);
                UIRotationFeedback feedback = go.AddComponent<UIRotationFeedback>();
                go.SendMessage("OnUiHover", true);
                go.SendMessage("OnUiPress", true);
                UIKitFrames.Steps(3, 0.1);
                Check.Near(30.0, go.transform.localEulerAngles.z, 1e-3, "unchanged");
                feedback.pressedAngles = new Vector3(0f, 0f, 10f);
                go.SendMessage("OnUiPress", true);
                UIKitFrames.Steps(3, 0.1);
                Check.Near(40.0, go.transform.localEulerAngles.z, 1e-3, "rest, then the pressed angles");
                feedback.enabled = false;
                go.SendMessage("OnUiPress", false);
                UIKitFrames.Steps(3, 0.1);
                Check.Near(30.0, go.transform.localEulerAngles.z, 1e-3, "disabled: back at rest and ignoring the release");
            }
        }
    
        public static void TestATargetDestroyedAfterTheStartIsLeftAlone()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Button");
                GameObject moved = scene.Make("Moved");
                UIScaleFeedback scale = go.AddComponent<UIScaleFeedback>();
                UIOffsetFeedback offset = go.AddComponent<UIOffsetFeedback>();
                scale.feedbackTarget = offset.feedbackTarget = moved.transform;
                UIKitFrames.Step(0.02);
                KestoEngine.Object.DestroyImmediate(moved);
                go.SendMessage("OnUiHover", true);
                go.SendMessage("OnUiPress", true);
                scale.enabled = offset.enabled = false;
                Check.True(go.GetComponent<UIScaleTween>() == null && go.GetComponent<UIPositionTween>() == null, "nothing tweened, nothing thrown");
            }
        }
    }
}
