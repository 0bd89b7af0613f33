using KestoEngine;

namespace KestoEngineTests
{
    public class UIMessageLogTests
    {
        // A log over a label of the test font at scale 10 with room for ten lines (height 100).
        static UIMessageLog MakeLog(UIKitTestScene scene, UIMessageLog.Style style, bool withFont)
        {
            UIWidgetPanel panel = scene.MakePanel("Panel");
            UILabelWidget label = UITools.CreateWidget<UILabelWidget>(panel.gameObject);
            label.transform.localScale = new Vector3(10, 10, 1);
            if (withFont)
                label.textFont = UITextFontTests.MakeFont(scene, "Font");
            label.gameObject.SetActive(false);
            UIMessageLog log = label.gameObject.AddComponent<UIMessageLog>();
            log.style = style;
            log.maxHeight = 100f;
            label.gameObject.SetActive(true);
            return log;
        }

        static string Lines(int first, int last)
        {
            var parts = new string[last - first + 1];
            for (int i = first; i <= last; ++i)
                parts[i - first] = "l" + i;
            return string.Join("\n", parts);
        }

        public static void TestChatAndTextWindowsAndTheWheel()
        {
            using (var scene = new UIKitTestScene())
            {
                UIMessageLog chat = MakeLog(scene, UIMessageLog.Style.Chat, true);
                Check.True(chat.textLabel != null, "the label of its object");
                for (int i = 1; i <= 30; ++i)
                    chat.Add("l" + i);
                Check.Equal(30, chat.totalLines);
                Check.Equal(Lines(21, 30), chat.textLabel.text, "the newest ten");
                chat.SendMessage("OnUiScroll", 1f);
                Check.Equal(Lines(21, 30), chat.textLabel.text, "not selected: the wheel does nothing");
                chat.SendMessage("OnUiSelect", true);
                chat.SendMessage("OnUiScroll", 1f);
                Check.Equal(Lines(11, 20), chat.textLabel.text, "ten lines back");
                chat.SendMessage("OnUiScroll", -1f);
                chat.SendMessage("OnUiScroll", -1f);
                Check.Equal(Lines(21, 30), chat.textLabel.text, "never below the resting place");
                Check.Equal(0f, chat.scrollOffset);

                UIMessageLog text = MakeLog(scene, UIMessageLog.Style.Text, true);
                for (int i = 1; i <= 30; ++i)
                    text.Add("l" + i, i == 30);
                Check.Equal(Lines(1, 10), text.textLabel.text, "the first ten");
                text.SendMessage("OnUiSelect", true);
                text.SendMessage("OnUiScroll", -1f);
                Check.Equal(Lines(11, 20), text.textLabel.text, "down by ten");
                text.SendMessage("OnUiScroll", -5f);
                Check.Equal(Lines(21, 30), text.textLabel.text, "held at the last full window");

                text.maxHeight = 0f;
                text.UpdateVisibleText();
                Check.Equal(Lines(1, 30), text.textLabel.text, "no height: every line");
            }
        }

        public static void TestTheLimitRecyclesTheOldestEntry()
        {
            using (var scene = new UIKitTestScene())
            {
                UIMessageLog log = MakeLog(scene, UIMessageLog.Style.Text, true);
                for (int i = 1; i <= 51; ++i)
                    log.Add("l" + i);
                Check.Equal(50, log.entries.Count);
                Check.Equal("l2", log.entries[0].text, "the first entry went");
                Check.Equal("l51", log.entries[49].text);

                log.Clear();
                log.entryLimit = 0;
                log.Add("first");
                Check.Equal(1, log.entries.Count, "an empty list makes a new entry whatever the limit");
                log.Add("second");
                Check.Equal(1, log.entries.Count);
                Check.Equal("second", log.entries[0].text);

                UIMessageLog bare = MakeLog(scene, UIMessageLog.Style.Chat, false);
                bare.Add("unseen");
                Check.True(bare.entries[0].lines == null, "no font: no lines");
                Check.Equal("", bare.textLabel.text);
            }
        }
    }
}
