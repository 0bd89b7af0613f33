using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public class UIToggleSwitchTests
    {
        static UIToggleSwitch MakeSwitch(UIControlScene scene, string name, Transform parent, bool startsOn, List<string> order)
        {
            GameObject go = scene.Make(name);
            if (parent != null)
                go.transform.parent = parent;
            UIToggleSwitch toggle = go.AddComponent<UIToggleSwitch>();
            toggle.startsOn = startsOn;
            toggle.radioGroupRoot = parent;
            if (order != null)
                toggle.stateChanged = v => order.Add(name + ":" + v + "@" + (UIToggleSwitch.current != null ? UIToggleSwitch.current.name : "none"));
            return toggle;
        }

        public static void TestStartAnnouncesTheInitialStateOnceAndASetBeforeItIsSilent()
        {
            using (var scene = new UIControlScene())
            {
                var order = new List<string>();
                UIToggleSwitch toggle = MakeSwitch(scene, "Check", null, true, order);
                TestUiListener listener = toggle.gameObject.AddComponent<TestUiListener>();
                Check.Equal(UIToggleSwitch.DefaultNotifyMessage, toggle.notifyMessage, "default message");
                toggle.isOn = false;
                Check.False(toggle.isOn, "set before Start");
                Check.Equal(0, order.Count + listener.heard.Count, "silently");
                UIKitFrames.Step(0.02);
                Check.Equal("Check:False@Check", string.Join(" ", order.ToArray()), "the delegate once, with current set");
                Check.Equal("OnToggleChanged:False@Check", listener.Joined(), "then the message to the own object");
                Check.True(UIToggleSwitch.current == null, "current only during the report");
                UIKitFrames.Step(0.02);
                toggle.isOn = false;
                Check.Equal(1, order.Count, "an equal state announces nothing");
                toggle.gameObject.SendMessage("OnUiClick");
                Check.True(toggle.isOn, "a click flips it");
                toggle.enabled = false;
                toggle.gameObject.SendMessage("OnUiClick");
                Check.True(toggle.isOn, "a disabled switch ignores clicks");
            }
        }

        public static void TestTurningARadioButtonOnTurnsTheOthersOffFirst()
        {
            using (var scene = new UIControlScene())
            {
                var order = new List<string>();
                Transform root = scene.Make("Group").transform;
                UIToggleSwitch first = MakeSwitch(scene, "First", root, true, order);
                UIToggleSwitch second = MakeSwitch(scene, "Second", root, false, order);
                UIToggleSwitch outside = MakeSwitch(scene, "Outside", null, true, order);
                UIKitFrames.Step(0.02);
                Check.Equal("First:True@First Second:False@Second Outside:True@Outside", string.Join(" ", order.ToArray()), "the starts");
                order.Clear();
                second.gameObject.SendMessage("OnUiClick");
                Check.Equal("First:False@First Second:True@Second", string.Join(" ", order.ToArray()), "the other off first, each announcing");
                Check.True(outside.isOn, "a switch of no group untouched");

                order.Clear();
                second.gameObject.SendMessage("OnUiClick");
                Check.True(second.isOn, "the on radio button stays on");
                Check.Equal(0, order.Count, "and announces nothing");
                second.allowNone = true;
                second.gameObject.SendMessage("OnUiClick");
                Check.False(second.isOn || first.isOn, "with allowNone it turns off");
            }
        }

        public static void TestGroupWithParentMakesTheParentTheRoot()
        {
            using (var scene = new UIControlScene())
            {
                Transform root = scene.Make("Group").transform;
                GameObject go = scene.Make("Radio");
                go.transform.parent = root;
                go.SetActive(false);
                UIToggleSwitch toggle = go.AddComponent<UIToggleSwitch>();
                toggle.groupWithParent = true;
                go.SetActive(true);
                Check.True(toggle.radioGroupRoot == root, "the parent");
                Check.False(toggle.groupWithParent, "the flag cleared");
            }
        }

        public static void TestTheCheckMarkFadesOrJumps()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget mark = scene.MakeWidget("Mark", Color.white);
                GameObject go = scene.Make("Check");
                go.SetActive(false);
                UIToggleSwitch toggle = go.AddComponent<UIToggleSwitch>();
                toggle.startsOn = false;
                toggle.checkMark = mark;
                go.SetActive(true);
                UIKitFrames.Step(0.02);
                Check.Same(0f, mark.alpha, "off at start");
                toggle.isOn = true;
                UIKitFrames.Step(0.075);
                Check.Near(0.5, mark.alpha, 1e-3, "halfway after 0.075 s");
                UIKitFrames.Step(0.075);
                Check.Same(1f, mark.alpha, "on after 0.15 s");
                toggle.instantTransition = true;
                toggle.isOn = false;
                Check.Same(0f, mark.alpha, "at once");
            }
        }

        public static void TestAHookedListenerActsOnceAndIgnoresTheMessage()
        {
            using (var scene = new UIControlScene())
            {
                UIToggleSwitch toggle = MakeSwitch(scene, "Check", null, true, null);
                GameObject go = toggle.gameObject;
                UIToggledBehaviour hooked = go.AddComponent<UIToggledBehaviour>();
                TestUiListener controlled = scene.Make("Controlled").AddComponent<TestUiListener>();
                hooked.controlledBehaviour = controlled;
                int changes = 0;
                toggle.stateChanged += v => ++changes;
                UIKitFrames.Step(0.02);
                toggle.isOn = false;
                Check.False(controlled.enabled, "switched off through the delegate");
                controlled.enabled = true;
                go.SendMessage("OnToggleChanged", false);
                Check.True(controlled.enabled, "the message alone does not act");

                GameObject free = scene.Make("Free");
                UIToggledBehaviour unhooked = free.AddComponent<UIToggledBehaviour>();
                unhooked.controlledBehaviour = controlled;
                unhooked.inverted = true;
                UIKitFrames.Step(0.02);
                free.SendMessage("OnToggleChanged", true);
                Check.False(controlled.enabled, "without a switch the message acts, inverted");
            }
        }

        public static void TestAToggledObjectFollowsTheSwitch()
        {
            using (var scene = new UIControlScene())
            {
                UIToggleSwitch toggle = MakeSwitch(scene, "Check", null, true, null);
                UIToggledObject shown = toggle.gameObject.AddComponent<UIToggledObject>();
                UIToggledObject hidden = toggle.gameObject.AddComponent<UIToggledObject>();
                UIWidgetPanel panel = scene.scene.MakePanel("Details");
                shown.controlledObject = panel.gameObject;
                hidden.controlledObject = scene.Make("Hint");
                hidden.inverted = true;
                UIKitFrames.Step(0.02);
                Check.True(panel.gameObject.activeSelf, "on: shown");
                Check.False(hidden.controlledObject.activeSelf, "inverted: hidden while on");
                toggle.isOn = false;
                Check.False(panel.gameObject.activeSelf, "off: hidden");
                Check.True(hidden.controlledObject.activeSelf, "inverted: shown while off");
                toggle.gameObject.AddComponent<UIToggledObject>();
                toggle.isOn = true;
                Check.True(panel.gameObject.activeSelf, "a listener without an object is no error");
            }
        }
    
        public static void TestAListenerThatThrowsLeavesNoCurrentSwitch()
        {
            using (var scene = new UIControlScene())
            {
                UIToggleSwitch toggle = MakeSwitch(scene, "Check", null, true, null);
                UIKitFrames.Step(0.02);
                toggle.stateChanged = v => { throw new System.InvalidOperationException("listener"); };
                Check.Throws<System.InvalidOperationException>(() => toggle.isOn = false, "the listener's fault reaches the caller");
                Check.True(UIToggleSwitch.current == null, "current cleared all the same");
                Check.False(toggle.isOn, "the state changed before the report");
            }
        }
    
        public static void TestTheMarkAnimationFollowsTheState()
        {
            using (var scene = new UIControlScene())
            {
                UIToggleSwitch toggle = MakeSwitch(scene, "Check", null, true, null);
                GameObject mark = scene.Make("Mark");
                Animation anim = mark.AddComponent<Animation>();
                var clip = new AnimationClip();
                clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0f, 0f, 0.1f, 1f));
                clip.name = "tick";
                anim.AddClip(clip, "tick");
                anim.clip = clip;
                toggle.markAnimation = anim;
                UIKitFrames.Steps(3, 0.05);
                Check.Near(1.0, mark.transform.localPosition.x, 1e-4, "on at start: played forward to its end");
                toggle.isOn = false;
                Check.True(anim["tick"].speed < 0f, "off: played backward");
                UIKitFrames.Steps(3, 0.05);
                Check.Near(0.0, mark.transform.localPosition.x, 1e-4, "back at its start");
            }
        }
    }
}
