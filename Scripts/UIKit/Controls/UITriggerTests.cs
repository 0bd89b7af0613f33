using KestoEngine;

namespace KestoEngineTests
{
    public class UITriggerTests
    {
        static Animation Mover(GameObject go)
        {
            var anim = go.AddComponent<Animation>();
            var clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0f, 0f, 0.5f, 1f));
            anim.AddClip(clip, "move");
            return anim;
        }

        // What a trigger did: "none", "forward" or "backward", from the playback it started.
        static string Played(GameObject go)
        {
            ActiveAnimation playback = go.GetComponent<ActiveAnimation>();
            if (playback == null || !playback.enabled)
                return "none";
            return go.animation["move"].speed > 0f ? "forward" : "backward";
        }

        static void Send(GameObject go, string message, object argument)
        {
            if (argument == null)
                go.SendMessage(message);
            else
                go.SendMessage(message, argument);
        }

        public static void TestEachTriggerPlaysOnItsEventsInItsDirection()
        {
            object[][] cases = {
                new object[] { PlayTrigger.Click, "OnUiClick", null, "forward" },
                new object[] { PlayTrigger.Click, "OnUiHover", true, "none" },
                new object[] { PlayTrigger.Hover, "OnUiHover", true, "forward" },
                new object[] { PlayTrigger.Hover, "OnUiHover", false, "backward" },
                new object[] { PlayTrigger.Press, "OnUiPress", true, "forward" },
                new object[] { PlayTrigger.Press, "OnUiPress", false, "backward" },
                new object[] { PlayTrigger.HoverIn, "OnUiHover", true, "forward" },
                new object[] { PlayTrigger.HoverIn, "OnUiHover", false, "none" },
                new object[] { PlayTrigger.HoverOut, "OnUiHover", false, "backward" },
                new object[] { PlayTrigger.HoverOut, "OnUiHover", true, "none" },
                new object[] { PlayTrigger.PressDown, "OnUiPress", true, "forward" },
                new object[] { PlayTrigger.PressDown, "OnUiPress", false, "none" },
                new object[] { PlayTrigger.PressUp, "OnUiPress", false, "backward" },
                new object[] { PlayTrigger.PressUp, "OnUiPress", true, "none" },
                new object[] { PlayTrigger.Toggled, "OnToggleChanged", true, "forward" },
                new object[] { PlayTrigger.Toggled, "OnToggleChanged", false, "backward" },
                new object[] { PlayTrigger.ToggleOn, "OnToggleChanged", true, "forward" },
                new object[] { PlayTrigger.ToggleOn, "OnToggleChanged", false, "none" },
                new object[] { PlayTrigger.ToggleOff, "OnToggleChanged", false, "backward" },
                new object[] { PlayTrigger.ToggleOff, "OnToggleChanged", true, "none" },
                new object[] { PlayTrigger.DoubleClick, "OnUiDoubleClick", null, "forward" },
                new object[] { PlayTrigger.DoubleClick, "OnUiClick", null, "none" },
                new object[] { PlayTrigger.Select, "OnUiSelect", true, "forward" },
                new object[] { PlayTrigger.Select, "OnUiSelect", false, "forward" },
                new object[] { PlayTrigger.SelectOn, "OnUiSelect", true, "forward" },
                new object[] { PlayTrigger.SelectOn, "OnUiSelect", false, "none" },
                new object[] { PlayTrigger.SelectOff, "OnUiSelect", false, "forward" },
                new object[] { PlayTrigger.SelectOff, "OnUiSelect", true, "none" },
            };
            foreach (object[] c in cases)
            {
                using (var scene = new UIControlScene())
                {
                    GameObject go = scene.Make("Triggered");
                    Animation anim = Mover(go);
                    anim.Play("move");
                    anim["move"].time = 0.25f;
                    UIAnimationTrigger trigger = go.AddComponent<UIAnimationTrigger>();
                    trigger.trigger = (PlayTrigger)c[0];
                    Send(go, (string)c[1], c[2]);
                    Check.Equal((string)c[3], Played(go), c[0] + " on " + c[1] + " " + c[2]);
                }
            }
        }

        public static void TestABackwardStartDirectionFlipsAndADisabledTriggerIgnores()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Triggered");
                Animation anim = Mover(go);
                anim.Play("move");
                anim["move"].time = 0.25f;
                UIAnimationTrigger trigger = go.AddComponent<UIAnimationTrigger>();
                trigger.trigger = PlayTrigger.Hover;
                trigger.enabled = false;
                go.SendMessage("OnUiHover", true);
                Check.Equal("none", Played(go), "disabled");
                trigger.enabled = true;
                trigger.startDirection = PlayDirection.Backward;
                go.SendMessage("OnUiHover", true);
                Check.Equal("backward", Played(go), "hover in plays the start direction");
                go.SendMessage("OnUiHover", false);
                Check.Equal("forward", Played(go), "hover out its opposite");
            }
        }

        public static void TestTheTriggerHandsOnItsReceiverAndCanDropTheSelection()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Triggered");
                Animation anim = Mover(go);
                TestUiListener receiver = scene.Make("Receiver").AddComponent<TestUiListener>();
                UIAnimationTrigger trigger = go.AddComponent<UIAnimationTrigger>();
                trigger.clipToPlay = "move";
                trigger.finishReceiver = receiver.gameObject;
                trigger.finishMessage = "OnAnimationDone";
                trigger.dropSelection = true;
                UICamera.focusedObject = go;
                go.SendMessage("OnUiClick");
                Check.True(trigger.animationTarget == anim, "found on the own object");
                Check.True(UICamera.focusedObject == null, "deselected");
                UIKitFrames.Steps(8, 0.1);
                Check.Equal("OnAnimationDone:Triggered", receiver.Joined(), "the finish message");

                GameObject other = scene.Make("Other");
                UICamera.focusedObject = other;
                trigger.finishMessage = "";
                go.SendMessage("OnUiClick");
                Check.True(UICamera.focusedObject == other, "another selection stays");
                UIKitFrames.Steps(8, 0.1);
                Check.Equal(1, receiver.heard.Count, "no message without a name");
                Check.True(go.GetComponent<ActiveAnimation>().finishReceiver == null, "the playback's receiver cleared");

                GameObject bare = scene.Make("Bare");
                bare.AddComponent<UIAnimationTrigger>();
                bare.SendMessage("OnUiClick");
                Check.True(bare.GetComponent<ActiveAnimation>() == null, "no animation: nothing");
            }
        }

        // A holder with a scale tween of a group, stopped, that a run takes 0.1 s.
        static UIScaleTween AddTween(GameObject holder, int group)
        {
            UIScaleTween tween = holder.AddComponent<UIScaleTween>();
            tween.enabled = false;
            tween.durationSeconds = 0.1f;
            tween.startValue = Vector3.one;
            tween.endValue = new Vector3(2f, 2f, 2f);
            tween.groupId = group;
            return tween;
        }

        public static void TestDeactivationAfterBackwardActsOnceAndNotAfterForward()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Trigger");
                GameObject holder = scene.Make("Holder");
                UIScaleTween tween = AddTween(holder, 0);
                UITweenTrigger trigger = go.AddComponent<UITweenTrigger>();
                trigger.tweenHolder = holder;
                trigger.trigger = PlayTrigger.Hover;
                trigger.deactivationRule = DeactivationRule.DeactivateAfterBackward;
                UIKitFrames.Step(0.02);

                go.SendMessage("OnUiHover", true);
                Check.True(tween.enabled && tween.playDirection == PlayDirection.Forward, "played forward");
                UIKitFrames.Steps(4, 0.05);
                Check.False(tween.enabled, "finished");
                Check.True(holder.activeSelf, "a forward end keeps the holder");

                go.SendMessage("OnUiHover", false);
                UIKitFrames.Steps(4, 0.05);
                Check.False(holder.activeSelf, "a backward end deactivates it");
                holder.SetActive(true);
                UIKitFrames.Steps(4, 0.05);
                Check.True(holder.activeSelf, "checked once per play");
            }
        }

        public static void TestTweensOfAnotherGroupAreNeitherPlayedNorWaitedFor()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Trigger");
                GameObject holder = scene.Make("Holder");
                UIScaleTween driven = AddTween(holder, 1);
                UIAlphaTween other = holder.AddComponent<UIAlphaTween>();
                other.groupId = 0;
                other.durationSeconds = 100f;
                UITweenTrigger trigger = go.AddComponent<UITweenTrigger>();
                trigger.tweenHolder = holder;
                trigger.drivenGroup = 1;
                trigger.startDirection = PlayDirection.Backward;
                trigger.deactivationRule = DeactivationRule.DeactivateAfterBackward;
                UIKitFrames.Step(0.02);
                other.enabled = false;
                go.SendMessage("OnUiClick");
                Check.True(driven.enabled && driven.playDirection == PlayDirection.Backward, "the group's tween, backward");
                Check.False(other.enabled, "another group's tween is not started");
                other.enabled = true;
                UIKitFrames.Steps(3, 0.05);
                Check.False(holder.activeSelf, "a running tween of another group does not hold it");
            }
        }

        public static void TestAnInactiveHolderPlaysOnlyWhenAskedToActivate()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Trigger");
                GameObject holder = scene.Make("Holder");
                UIScaleTween tween = AddTween(holder, 0);
                holder.SetActive(false);
                UITweenTrigger trigger = go.AddComponent<UITweenTrigger>();
                trigger.tweenHolder = holder;
                UIKitFrames.Step(0.02);
                go.SendMessage("OnUiClick");
                Check.False(holder.activeSelf || tween.enabled, "left inactive");
                trigger.activationRule = ActivationRule.ActivateThenPlay;
                go.SendMessage("OnUiClick");
                Check.True(holder.activeSelf && tween.enabled, "activated and played");
                UIKitFrames.Steps(4, 0.05);
                Check.Near(2.0, holder.transform.localScale.x, 1e-4, "ran to its end");
            }
        }
    }
}
