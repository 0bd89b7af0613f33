using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class SmallUIBehavioursTests
    {
        const int Return = 13;

        // A message log and, on one object, a text entry with its label and the chat box.
        static ChatInputBox MakeChat(UIKitTestScene scene, bool samples, out UIMessageLog log)
        {
            UITextFont font = UITextFontTests.MakeFont(scene, "Font");
            UIWidgetPanel panel = scene.MakePanel("Chat Panel");
            UILabelWidget logLabel = UITools.CreateWidget<UILabelWidget>(panel.gameObject);
            logLabel.textFont = font;
            log = logLabel.gameObject.AddComponent<UIMessageLog>();
            log.textLabel = logLabel;
            GameObject box = scene.Make("Entry");
            box.transform.parent = panel.transform;
            UILabelWidget label = UITools.CreateWidget<UILabelWidget>(box);
            label.textFont = font;
            UITextEntry entry = box.AddComponent<UITextEntry>();
            entry.label = label;
            ChatInputBox chat = box.AddComponent<ChatInputBox>();
            chat.textList = log;
            chat.fillWithSamples = samples;
            return chat;
        }

        static void PressReturn()
        {
            UIKitInput.SetKey(Return, true);
            UIKitFrames.Step(0.02);
            UIKitInput.SetKey(Return, false);
            UIKitFrames.Step(0.02);
        }

        public static void TestChatBoxSubmitsPlainTextAndRefocusesOnReturn()
        {
            using (var scene = new UIControlScene())
            {
                UIKitInput.Reset();
                UIMessageLog log;
                ChatInputBox chat = MakeChat(scene.scene, true, out log);
                UIKitFrames.Step(0.02);
                Check.True(chat.input == chat.GetComponent<UITextEntry>(), "the entry on its object");
                Check.Equal(30, log.entries.Count, "30 sample lines");
                Check.Equal(ChatInputBox.EvenSample + ChatInputBox.SampleSeparator + "0" + ChatInputBox.SampleEnding, log.entries[0].text);
                Check.Equal(ChatInputBox.OddSample + ChatInputBox.SampleSeparator + "29" + ChatInputBox.SampleEnding, log.entries[29].text);
                Check.False(chat.input.focused);
                PressReturn();
                Check.True(chat.input.focused, "the return key focuses the entry");

                // A submit adds the text without its colour tags, clears and lets go of the entry.
                chat.input.text = "[FF0000]hello[-] there";
                chat.gameObject.SendMessage("OnUiSubmit", chat.input.text);
                Check.Equal(31, log.entries.Count);
                Check.Equal("hello there", log.entries[30].text);
                Check.Equal("", chat.input.text);
                Check.False(chat.input.focused, "unfocused");
                PressReturn();
                Check.False(chat.input.focused, "the return key that submitted does not refocus");
                PressReturn();
                Check.True(chat.input.focused, "the next one does");

                // Empty and markup-only lines add nothing, yet still block the next return key.
                foreach (string text in new[] { "", "[00FF00][-]" })
                {
                    chat.input.focused = false;
                    chat.input.text = text;
                    chat.gameObject.SendMessage("OnUiSubmit", text);
                    Check.Equal(31, log.entries.Count, "nothing added for '" + text + "'");
                    Check.True(chat.ignoreNextEnter, "'" + text + "' blocks the next return");
                    PressReturn();
                    Check.False(chat.input.focused, "'" + text + "': not refocused");
                }
            }
        }

        public static void TestColorOnSelectionOptions()
        {
            using (var scene = new UIControlScene())
            {
                TestQuadWidget w = scene.MakeWidget("Swatch", Color.gray);
                var colour = w.gameObject.AddComponent<ColorOnSelection>();
                Color[] expected = { Color.white, Color.red, Color.green, Color.blue, Color.yellow, Color.cyan, Color.magenta };
                Check.Equal(7, GameNames.ColorOptions.Length);
                for (int i = 6; i >= 0; --i)
                {
                    w.gameObject.SendMessage("OnSelectionChange", GameNames.ColorOptions[i]);
                    Check.True(colour.widget == w, "its own widget");
                    Check.Equal(expected[i], w.color, GameNames.ColorOptions[i]);
                }
                foreach (string other in new[] { "Purple", "red", "" })
                {
                    w.gameObject.SendMessage("OnSelectionChange", other);
                    Check.Equal(Color.white, w.color, "'" + other + "' changes nothing");
                }
                colour.SendMessage("OnSelectionChange", (object)null);
                Check.Equal(Color.white, w.color, "null changes nothing");

                // A drop-down's default message reaches it.
                UIDropDownList list = w.gameObject.AddComponent<UIDropDownList>();
                list.items.AddRange(GameNames.ColorOptions);
                list.notifyTarget = w.gameObject;
                list.selection = "Cyan";
                Check.Equal(Color.cyan, w.color, "from the drop-down");
            }
        }

        // The label's text after each frame of 0.03 s, one entry per change.
        static List<string> Type(UIKitTestScene scene, string text, int rate, int wrapWidth, int frames, out TypewriterText typer, out UILabelWidget label)
        {
            UITextFont font = UITextFontTests.MakeFont(scene, "Font");
            UIWidgetPanel panel = scene.MakePanel("Panel");
            label = UITools.CreateWidget<UILabelWidget>(panel.gameObject);
            label.textFont = font;
            label.transform.localScale = new Vector3(10f, 10f, 1f);
            label.wrapWidth = wrapWidth;
            label.text = text;
            typer = label.gameObject.AddComponent<TypewriterText>();
            typer.charsPerSecond = rate;
            var seen = new List<string>();
            string last = null;
            for (int frame = 0; frame < frames; ++frame)
            {
                UIKitFrames.Step(0.03);
                if (label.text != last)
                    seen.Add(frame + ":" + label.text.Replace("\n", "|"));
                last = label.text;
            }
            return seen;
        }

        public static void TestTypewriterPacing()
        {
            var cases = new[] {
                // 0.1 s a letter, 0.4 s after a full stop.
                new { text = "ab.c", rate = 10, wrap = 0, frames = 30, seen = "0:a 4:ab 8:ab. 22:ab.c" },
                // Rate 0 types a letter a second.
                new { text = "ab", rate = 0, wrap = 0, frames = 40, seen = "0:a 34:ab" },
                // The wrapping's line break pauses like a sentence end.
                new { text = "ab cd", rate = 10, wrap = 25, frames = 30, seen = "0:a 4:ab 8:ab| 22:ab|c 26:ab|cd" },
                new { text = "a!b?c", rate = 20, wrap = 0, frames = 30, seen = "0:a 2:a! 9:a!b 11:a!b? 18:a!b?c" },
            };
            foreach (var c in cases)
            {
                using (var scene = new UIKitTestScene())
                {
                    TypewriterText typer;
                    UILabelWidget label;
                    List<string> seen = Type(scene, c.text, c.rate, c.wrap, c.frames, out typer, out label);
                    Check.Equal(c.seen, string.Join(" ", seen.ToArray()), c.text + " at " + c.rate);
                    Check.True(typer == null, c.text + ": removed once all shows");
                    Check.False(label.parseMarkup, "markup off");
                    Check.Equal(UITextFont.SymbolTint.Off, label.symbolTint, "symbols off");
                }
            }
        }

        public static void TestCloseOnClickAndTwoPanels()
        {
            using (var scene = new UIControlScene())
            {
                GameObject closer = scene.Make("Closer");
                UIMessageOnEvent message = closer.AddComponent<UIMessageOnEvent>();
                closer.AddComponent<CloseOnClick>();
                UIKitFrames.Step(0.02);
                Check.True(message.messageTarget == closer, "aimed at itself");
                Check.Equal(GameNames.CloseSelfMessage, message.messageName);
                closer.SendMessage(message.messageName);
                UIKitFrames.Step(0.02);
                Check.True(closer == null, "closed");

                GameObject first = scene.Make("First"), second = scene.Make("Second");
                var firstTween = first.AddComponent<UIScaleTween>();
                var secondTween = second.AddComponent<UIScaleTween>();
                firstTween.durationSeconds = secondTween.durationSeconds = 1f;
                firstTween.startValue = secondTween.startValue = Vector3.zero;
                firstTween.endValue = secondTween.endValue = Vector3.one;
                GameObject host = scene.Make("Switch");
                var panels = host.AddComponent<TwoPanelSwitch>();
                panels.firstPanel = first;
                panels.secondPanel = second;
                UIKitFrames.Step(0.02);
                Check.False(first.activeSelf, "the first hidden at start");
                Check.True(second.activeSelf, "the second shown at start");
                UIKitFrames.Steps(60, 0.02);
                Check.Equal(Vector3.one, second.transform.localScale, "its tween ran");
                panels.ShowFirst();
                Check.True(first.activeSelf && !second.activeSelf, "ShowFirst");
                Check.Equal(Vector3.zero, first.transform.localScale, "restarted from its start");
                UIKitFrames.Step(0.5);
                Check.True(first.transform.localScale.x > 0f && first.transform.localScale.x < 1f, "playing forward");
                panels.HideBoth();
                Check.False(first.activeSelf || second.activeSelf, "both hidden");
            }
        }
    }
}
