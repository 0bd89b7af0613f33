using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    public static class UIKitKeyboard
    {
        // The characters typed in the coming frame (after the input's frame began).
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Type(string text);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void PressDone();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool IsSecure();
        // A preferences store that refuses every write, or the usual one back.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void RefusePrefs(bool refuse);
    }

    public class EntryRecorder : MonoBehaviour
    {
        public static List<string> log = new List<string>();

        void OnUiSubmit(string text) { log.Add("Submit(" + text + ")" + (UITextEntry.current != null ? "+current" : "")); }
        void OnUiInputChanged(UITextEntry entry) { log.Add("Changed(" + entry.text + ")"); }
    }

    // Puts the kit's platform value back after a test.
    sealed class PlatformReset : System.IDisposable
    {
        public void Dispose() { UIWidgetPanel.platformOverride = -1; }
    }

    public class UITextEntryTests
    {
        // An entry on the event camera's layer with a single-line label of the test font at
        // scale 10, pivot left, 30 pixels wide.
        static UITextEntry MakeEntry(UIEventScene events, UIKitTestScene scene, int lineLimit)
        {
            UITextFont font = UITextFontTests.MakeFont(scene, "Font");
            UIWidgetPanel panel = scene.MakePanel("Panel");
            panel.gameObject.layer = UIEventScene.Layer;
            GameObject go = events.MakeBox("Entry", UIEventScene.cx, UIEventScene.cy, 40, 20);
            go.transform.parent = panel.transform;
            go.AddComponent<EntryRecorder>();
            UILabelWidget label = UITools.CreateWidget<UILabelWidget>(go);
            label.gameObject.layer = UIEventScene.Layer;
            label.textFont = font;
            label.pivot = UIWidget.PivotPoint.Left;
            label.transform.localScale = new Vector3(10, 10, 1);
            label.transform.localPosition = new Vector3(-20, 0, 0);
            label.lineLimit = lineLimit;
            label.wrapWidth = 30;
            label.text = "name";
            EntryRecorder.log.Clear();
            UITextEntry entry = go.AddComponent<UITextEntry>();
            Check.Equal("", entry.text, "nothing typed yet; the first use finds the label");
            return entry;
        }

        static string Log()
        {
            string text = string.Join(" ", EntryRecorder.log.ToArray());
            EntryRecorder.log.Clear();
            return text;
        }

        // A frame of the event camera with text typed and keys held.
        static void TypeFrame(UIEventScene events, string typed, KeyCode pressed = KeyCode.None)
        {
            UIKitInput.Frame();
            if (pressed != KeyCode.None)
                UIKitInput.SetKey((int)pressed, true);
            UIKitKeyboard.Type(typed);
            UIKitInput.StepPhysics();
            events.eventCamera.Update();
        }

        public static void TestKeyboardTextIsFilteredCutAndSubmittedOnDone()
        {
            using (var events = new UIEventScene(8))
            using (var scene = new UIKitTestScene())
            using (new PlatformReset())
            {
                UITextEntry entry = MakeEntry(events, scene, 1);
                entry.maxLength = 5;
                entry.charFilter = (current, c) => c >= '0' && c <= '9' ? (char)0 : c;
                entry.keyboardType = (int)KeyboardType.EmailAddress;
                Check.Equal("", entry.text, "nothing typed yet");
                Check.Equal("name", entry.defaultText, "the label's text is the default");
                entry.focused = true;
                Check.True(entry.keyboard != null, "the on-screen keyboard opens on platform 8");
                Check.False(UIKitKeyboard.IsSecure());
                Check.Equal("|", entry.label.text, "the default text gives way to the cursor");

                entry.keyboard.text = "ab1cdefg";
                entry.Update();
                Check.Equal("abcde", entry.text, "numerals dropped, cut to five");
                Check.Equal("abcde", entry.keyboard.text, "written back");
                Check.Equal("Changed(abcde)", Log());
                entry.Update();
                Check.Equal("", Log(), "nothing changed");

                UIKitKeyboard.PressDone();
                entry.Update();
                Check.Equal("Submit(abcde)+current", Log());
                Check.True(UITextEntry.current == null);
                Check.False(entry.focused, "submitting drops the focus");
                Check.True(entry.keyboard == null);
                Check.Equal("abcde", entry.label.text);
            }
        }

        public static void TestAPasswordOpensASecureKeyboardAndMasks()
        {
            using (var events = new UIEventScene(8))
            using (var scene = new UIKitTestScene())
            using (new PlatformReset())
            {
                UITextEntry entry = MakeEntry(events, scene, 1);
                entry.isPassword = true;
                entry.autocorrect = true;
                entry.focused = true;
                Check.True(UIKitKeyboard.IsSecure(), "secure");
                Check.True(entry.label.masked);
                entry.keyboard.text = "ab";
                entry.Update();
                Check.Equal("**|", entry.label.text);
                entry.focused = false;
                Check.Equal("ab", entry.label.text);
            }
        }

        public static void TestReturnOnSingleAndMultiLineEntries()
        {
            using (var events = new UIEventScene(2))
            using (var scene = new UIKitTestScene())
            using (new PlatformReset())
            {
                UITextEntry single = MakeEntry(events, scene, 1);
                single.focused = true;
                Check.True(single.keyboard == null, "the composition path elsewhere");
                TypeFrame(events, "ab\rcd");
                Check.Equal("Changed(a) Changed(ab) Submit(ab)+current", Log(), "Return submits; the rest is dropped");
                Check.False(single.focused);

                single.label.lineLimit = 0;
                single.focused = true;
                single.text = "";
                TypeFrame(events, "a\rb", KeyCode.LeftControl);
                Check.Equal("a\nb", single.text, "Control and Return on a multi-line entry break the line");
                UIKitInput.SetKey((int)KeyCode.LeftControl, false);
                Log();
                TypeFrame(events, "\r");
                Check.Equal("Submit(a\nb)+current", Log(), "without Control Return submits");

                // Typed text is cut to the length limit.
                single.maxLength = 3;
                single.focused = true;
                single.text = "";
                TypeFrame(events, "abcdef");
                Check.Equal("abc", single.text, "cut to three");
                Log();
            }
        }

        public static void TestATooWideSingleLineIsRightAlignedAndRestored()
        {
            using (var events = new UIEventScene(2))
            using (var scene = new UIKitTestScene())
            using (new PlatformReset())
            {
                UITextEntry entry = MakeEntry(events, scene, 1);
                UILabelWidget label = entry.label;
                entry.focused = true;
                TypeFrame(events, "ab");
                Check.Equal("ab|", label.text);
                Check.Equal(UIWidget.PivotPoint.Left, label.pivot);
                TypeFrame(events, "cd");
                Check.Equal("bcd|", label.text, "only the end fits three glyphs");
                Check.Equal(UIWidget.PivotPoint.Right, label.pivot);
                Check.Near(10.0, label.transform.localPosition.x, 1e-4, "saved x + the wrap width");
                TypeFrame(events, "\b\b");
                Check.Equal("ab|", label.text);
                Check.Equal(UIWidget.PivotPoint.Left, label.pivot, "restored");
                Check.Near(-20.0, label.transform.localPosition.x, 1e-4);
            }
        }

        public static void TestTypingWhileFocusedSendsTextButNoKeys()
        {
            using (var events = new UIEventScene(2))
            using (var scene = new UIKitTestScene())
            using (new PlatformReset())
            {
                events.eventCamera.keyboardInput = true;
                UITextEntry entry = MakeEntry(events, scene, 1);
                entry.focused = true;
                events.Log();
                TypeFrame(events, "w", KeyCode.W);
                Check.True(UICamera.textInputFocused);
                Check.Equal("Entry:Text(w)@-3", events.Log(), "no OnUiKey");
                Check.Equal("w", entry.text);
                UIKitInput.SetKey((int)KeyCode.W, false);
                TypeFrame(events, "");

                // Without an entry, w is a navigation key.
                KestoEngine.Object.DestroyImmediate(entry);
                TypeFrame(events, "w", KeyCode.W);
                Check.False(UICamera.textInputFocused);
                Check.Equal("Entry:Text(w)@-3 Entry:Key(273)@-100", events.Log());
            }
        }

        public static void TestDeselectingAnEmptyEntryShowsTheDefaultAndNoLabelDisables()
        {
            using (var events = new UIEventScene(2))
            using (var scene = new UIKitTestScene())
            using (new PlatformReset())
            {
                UITextEntry entry = MakeEntry(events, scene, 1);
                entry.defaultColor = new Color(0.5f, 0.5f, 0.5f, 1f);
                entry.activeColor = Color.yellow;
                entry.focused = true;
                Check.Equal(Color.yellow, entry.label.color);
                entry.focused = false;
                Check.Equal("name", entry.label.text);
                Check.Equal(new Color(0.5f, 0.5f, 0.5f, 1f), entry.label.color, "the default colour");

                UITextEntry bare = scene.Make("Bare").AddComponent<UITextEntry>();
                Check.Equal("", bare.text);
                Check.False(bare.enabled, "an entry without a label disables itself");
            }
        }

        public static void TestThePersistentEntryKeepsItsTextButNoPassword()
        {
            using (var events = new UIEventScene(2))
            using (var scene = new UIKitTestScene())
            using (new PlatformReset())
            {
                PlayerPrefs.DeleteKey("test.entry");
                PlayerPrefs.DeleteKey("test.secret");
                GameObject host = scene.Make("Host");
                host.SetActive(false);
                UILabelWidget label = UITools.CreateWidget<UILabelWidget>(host);
                label.text = "x";
                UIPersistentTextEntry entry = host.AddComponent<UIPersistentTextEntry>();
                entry.preferencesKey = "test.entry";
                host.SetActive(true);
                entry.text = "kept";
                Check.Equal("kept", PlayerPrefs.GetString("test.entry"), "every assignment saves");

                GameObject other = scene.Make("Other");
                other.SetActive(false);
                UITools.CreateWidget<UILabelWidget>(other).text = "y";
                UIPersistentTextEntry again = other.AddComponent<UIPersistentTextEntry>();
                again.preferencesKey = "test.entry";
                other.SetActive(true);
                KestoEngine.Object.DestroyImmediate(other.GetComponent<UIEventRecorder>());
                UIKitInput.Frame();
                // Start runs with the first frame of the behaviour.
                again.SendMessage("Start");
                Check.Equal("kept", again.text, "loaded at start");

                LogProbe.Clear();
                GameObject secret = scene.Make("Secret");
                UITools.CreateWidget<UILabelWidget>(secret).text = "z";
                UIPersistentTextEntry password = secret.AddComponent<UIPersistentTextEntry>();
                password.isPassword = true;
                password.preferencesKey = "test.secret";
                password.text = "hunter2";
                password.text = "hunter3";
                KestoEngine.Object.DestroyImmediate(password);
                Check.False(PlayerPrefs.HasKey("test.secret"), "a password is never kept");
                Check.Equal(1, LogProbe.Count(UIPersistentTextEntry.PasswordNotKeptWarning), "one warning");

                GameObject none = scene.Make("None");
                UITools.CreateWidget<UILabelWidget>(none).text = "n";
                UIPersistentTextEntry unkeyed = none.AddComponent<UIPersistentTextEntry>();
                unkeyed.text = "free";
                Check.Equal(1, LogProbe.Count(UIPersistentTextEntry.PasswordNotKeptWarning), "an entry without a key warns of nothing");
                PlayerPrefs.DeleteKey("test.entry");
            }
        }

        public static void TestARefusedSaveIsLoggedNotThrown()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject host = scene.Make("Host");
                UITools.CreateWidget<UILabelWidget>(host).text = "x";
                UIPersistentTextEntry entry = host.AddComponent<UIPersistentTextEntry>();
                entry.preferencesKey = "test.refused";
                LogProbe.Clear();
                UIKitKeyboard.RefusePrefs(true);
                try
                {
                    entry.text = "lost";
                    Check.Equal("lost", entry.text, "the entry keeps its text");
                    KestoEngine.Object.DestroyImmediate(entry);
                }
                finally
                {
                    UIKitKeyboard.RefusePrefs(false);
                }
                Check.Equal(2, LogProbe.Count(UIPersistentTextEntry.SaveFailedError), "the assignment and the shut-down, each logged");
                Check.False(PlayerPrefs.HasKey("test.refused"));
            }
        }
    }
}
