using KestoEngine;

namespace KestoEngineTests
{
    public class UIEventActionTests
    {
        public static void TestTheRelayPassesOnlyItsFlaggedEvents()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Relay");
                UIEventRelay relay = go.AddComponent<UIEventRelay>();
                TestUiListener target = scene.Make("Target").AddComponent<TestUiListener>();
                GameObject dragged = scene.Make("Dragged");
                // Nothing flagged, then a null target with a flag: nothing arrives, nothing throws.
                go.SendMessage("OnUiClick");
                relay.relayClick = true;
                go.SendMessage("OnUiClick");
                relay.relayTarget = target.gameObject;
                relay.relayHover = relay.relayPress = relay.relayDoubleClick = relay.relaySelect = relay.relayDrag = true;
                relay.relayDrop = relay.relayInput = relay.relaySubmit = relay.relayScroll = true;
                relay.enabled = false;
                go.SendMessage("OnUiHover", true);
                go.SendMessage("OnUiPress", false);
                go.SendMessage("OnUiClick");
                go.SendMessage("OnUiDoubleClick");
                go.SendMessage("OnUiSelect", true);
                go.SendMessage("OnUiDrag", new Vector2(1f, -2f));
                go.SendMessage("OnUiDrop", dragged);
                go.SendMessage("OnUiText", "ab");
                go.SendMessage("OnUiSubmit", "ab");
                go.SendMessage("OnUiScroll", 0.5f);
                Check.Equal("OnUiHover:True OnUiPress:False OnUiClick OnUiDoubleClick OnUiSelect:True OnUiDrag:1,-2 "
                    + "OnUiDrop:Dragged OnUiText:ab OnUiSubmit OnUiScroll:0.5", target.Joined(), "all ten, in spite of the disabled flag");
                relay.relayScroll = false;
                go.SendMessage("OnUiScroll", 0.5f);
                Check.Equal(10, target.heard.Count, "an unflagged event stays");
            }
        }

        public static void TestAHotkeyPressesAndClicksItsObject()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Hotkey");
                TestUiListener listener = go.AddComponent<TestUiListener>();
                UIHotkey hotkey = go.AddComponent<UIHotkey>();
                UIKitInput.SetKey((int)KeyCode.Space, true);
                UIKitInput.SetKey((int)KeyCode.Space, false);
                UIKitFrames.Step(0.02);
                Check.Equal("", listener.Joined(), "no key set: nothing");

                hotkey.hotkey = KeyCode.Space;
                UIKitInput.SetKey((int)KeyCode.Space, true);
                UIKitInput.SetKey((int)KeyCode.Space, false);
                UIKitFrames.Step(0.02);
                Check.Equal("OnUiPress:True OnUiPress:False OnUiClick", listener.Joined(), "down and up in one frame: down first");
                UIKitFrames.Step(0.02);
                Check.Equal(3, listener.heard.Count, "once");

                UIKitInput.SetKey((int)KeyCode.Space, true);
                UIKitFrames.Step(0.02);
                Check.Equal("OnUiPress:True", listener.heard[3], "down alone");
                UICamera.textInputFocused = true;
                UIKitInput.SetKey((int)KeyCode.Space, false);
                UIKitFrames.Step(0.02);
                Check.Equal(4, listener.heard.Count, "silent while a text entry types");
            }
        }

        public static void TestAClickActivatorShowsOrHidesItsTarget()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Activator");
                UIClickActivator activator = go.AddComponent<UIClickActivator>();
                go.SendMessage("OnUiClick");
                GameObject target = scene.Make("Shown");
                target.SetActive(false);
                activator.activationTarget = target;
                Check.True(activator.activate, "shows by default");
                go.SendMessage("OnUiClick");
                Check.True(target.activeSelf, "shown");
                activator.activate = false;
                go.SendMessage("OnUiClick");
                Check.False(target.activeSelf, "hidden");
            }
        }

        public static void TestAMessageIsSentOnItsTriggerOnly()
        {
            // trigger, then the events sent and what the receiver hears.
            object[][] cases = {
                new object[] { UIMessageOnEvent.UIMessageTrigger.Click, 1 },
                new object[] { UIMessageOnEvent.UIMessageTrigger.HoverIn, 1 },
                new object[] { UIMessageOnEvent.UIMessageTrigger.HoverOut, 1 },
                new object[] { UIMessageOnEvent.UIMessageTrigger.PressDown, 1 },
                new object[] { UIMessageOnEvent.UIMessageTrigger.PressUp, 1 },
                new object[] { UIMessageOnEvent.UIMessageTrigger.DoubleClick, 1 },
            };
            foreach (object[] c in cases)
            {
                using (var scene = new UIControlScene())
                {
                    GameObject go = scene.Make("Sender");
                    TestUiListener self = go.AddComponent<TestUiListener>();
                    UIMessageOnEvent sender = go.AddComponent<UIMessageOnEvent>();
                    sender.trigger = (UIMessageOnEvent.UIMessageTrigger)c[0];
                    sender.messageName = "OnSampleMessage";
                    go.SendMessage("OnUiHover", true);
                    go.SendMessage("OnUiHover", false);
                    go.SendMessage("OnUiPress", true);
                    go.SendMessage("OnUiPress", false);
                    go.SendMessage("OnUiClick");
                    go.SendMessage("OnUiDoubleClick");
                    int messages = 0;
                    foreach (string h in self.heard)
                        if (h == "OnSampleMessage:Sender")
                            ++messages;
                    Check.Equal((int)c[1], messages, c[0] + ": one send");
                    Check.True(sender.messageTarget == go, c[0] + ": the own object became the target");
                }
            }
        }

        public static void TestAnEmptyNameOrADisabledSenderSendsNothing()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Sender");
                TestUiListener self = go.AddComponent<TestUiListener>();
                UIMessageOnEvent sender = go.AddComponent<UIMessageOnEvent>();
                sender.messageName = "";
                go.SendMessage("OnUiClick");
                Check.True(sender.messageTarget == null, "no send: the target stays empty");
                sender.messageName = "OnSampleMessage";
                sender.enabled = false;
                go.SendMessage("OnUiClick");
                Check.Equal("OnUiClick OnUiClick", self.Joined(), "only the clicks themselves");
            }
        }

        public static void TestWithChildrenEveryObjectOfTheReceiverHearsIt()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Sender");
                GameObject root = scene.Make("Root");
                GameObject child = scene.Make("Child");
                child.transform.parent = root.transform;
                TestUiListener top = root.AddComponent<TestUiListener>();
                TestUiListener below = child.AddComponent<TestUiListener>();
                UIMessageOnEvent sender = go.AddComponent<UIMessageOnEvent>();
                sender.messageName = "OnSampleMessage";
                sender.messageTarget = root;
                sender.withChildren = true;
                go.SendMessage("OnUiClick");
                Check.Equal("OnSampleMessage:Sender", top.Joined(), "the receiver");
                Check.Equal("OnSampleMessage:Sender", below.Joined(), "its child");
            }
        }

        public static void TestAHoverOutSenderKeepsItsHoverOnlyWhileEnabled()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Sender");
                TestUiListener self = go.AddComponent<TestUiListener>();
                UIMessageOnEvent sender = go.AddComponent<UIMessageOnEvent>();
                sender.messageName = "OnSampleMessage";
                sender.trigger = UIMessageOnEvent.UIMessageTrigger.HoverOut;
                UIKitFrames.Step(0.02);
                sender.enabled = false;
                go.SendMessage("OnUiHover", true);
                sender.enabled = true;
                Check.Equal("OnUiHover:True", self.Joined(), "a hover seen while disabled is not kept");
                go.SendMessage("OnUiHover", true);
                sender.enabled = false;
                sender.enabled = true;
                Check.Equal("OnUiHover:True OnUiHover:True OnSampleMessage:Sender", self.Joined(),
                    "re-enabled away from the pointer: the kept hover ends, so it sends");
            }
        }

        public static void TestASoundPlaysOnItsTriggerOnly()
        {
            // trigger, message, argument, whether it plays.
            object[][] cases = {
                new object[] { UISoundOnEvent.UISoundTrigger.Click, "OnUiClick", null, true },
                new object[] { UISoundOnEvent.UISoundTrigger.Click, "OnUiPress", false, false },
                new object[] { UISoundOnEvent.UISoundTrigger.HoverIn, "OnUiHover", true, true },
                new object[] { UISoundOnEvent.UISoundTrigger.HoverIn, "OnUiHover", false, false },
                new object[] { UISoundOnEvent.UISoundTrigger.HoverOut, "OnUiHover", false, true },
                new object[] { UISoundOnEvent.UISoundTrigger.PressDown, "OnUiPress", true, true },
                new object[] { UISoundOnEvent.UISoundTrigger.PressDown, "OnUiPress", false, false },
                new object[] { UISoundOnEvent.UISoundTrigger.PressUp, "OnUiPress", false, true },
                new object[] { UISoundOnEvent.UISoundTrigger.PressUp, "OnUiClick", null, false },
            };
            PlayerPrefs.DeleteKey("UIEffectsVolume");
            AudioClip clip = AudioClip.Create("ui click", 4410, 1, 44100, false, false);
            try
            {
                foreach (object[] c in cases)
                {
                    using (var scene = new UIControlScene())
                    {
                        Camera cam = scene.Make("Camera").AddComponent<Camera>();
                        GameObject go = scene.Make("Sound");
                        UISoundOnEvent sound = go.AddComponent<UISoundOnEvent>();
                        sound.clip = clip;
                        sound.pitch = 1.25f;
                        sound.trigger = (UISoundOnEvent.UISoundTrigger)c[0];
                        if (c[2] == null)
                            go.SendMessage((string)c[1]);
                        else
                            go.SendMessage((string)c[1], c[2]);
                        AudioSource source = cam.GetComponent<AudioSource>();
                        string label = c[0] + " on " + c[1] + " " + c[2];
                        Check.Equal((bool)c[3], source != null, label);
                        if (source != null)
                            Check.Same(1.25f, source.pitch, label + ": its pitch");
                        sound.enabled = false;
                        KestoEngine.Object.DestroyImmediate(cam.gameObject);
                        cam = scene.Make("Camera").AddComponent<Camera>();
                        UITools.ResetState();
                        if (c[2] == null)
                            go.SendMessage((string)c[1]);
                        else
                            go.SendMessage((string)c[1], c[2]);
                        Check.True(cam.GetComponent<AudioSource>() == null, label + ": disabled, silent");
                    }
                }
            }
            finally
            {
                KestoEngine.Object.DestroyImmediate(clip);
            }
        }

        public static void TestASoundOnEventPlaysNothingWithoutAClip()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Sound");
                UISoundOnEvent sound = go.AddComponent<UISoundOnEvent>();
                Check.Same(1f, sound.volume, "volume");
                Check.Same(1f, sound.pitch, "pitch");
                foreach (UISoundOnEvent.UISoundTrigger t in new[] { UISoundOnEvent.UISoundTrigger.Click, UISoundOnEvent.UISoundTrigger.PressUp })
                {
                    sound.trigger = t;
                    go.SendMessage("OnUiPress", false);
                    go.SendMessage("OnUiClick");
                }
                Check.True(KestoEngine.Object.FindObjectOfType(typeof(AudioSource)) == null, "nothing played");
            }
        }
    }
}
