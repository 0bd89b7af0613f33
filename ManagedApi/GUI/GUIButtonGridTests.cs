using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // Toolbars and selection grids: their arithmetic, and presses in real GUI passes.
    public class GUIButtonGridTests
    {
        static GUIStyle Margins(int left, int right, int top, int bottom)
        {
            GUIStyle style = new GUIStyle();
            style.margin = new RectOffset(left, right, top, bottom);
            return style;
        }

        static string Suffix(string name)
        {
            return (string)typeof(GUI).GetField(name, BindingFlags.Static | BindingFlags.NonPublic).GetValue(null);
        }

        public static void TestButtonRectsShareTheWidthLessTheCollapsedMargins()
        {
            GUIStyle four = Margins(4, 4, 4, 4);
            Rect[] rects = (Rect[])GUIPass.Call(typeof(GUI), "CalcMouseRects", new Rect(0, 0, 300, 20), 3, 3, 292f / 3, 20f, four, four, four, four, false);
            var expected = new[] { new Rect(0, 0, 97, 20), new Rect(101, 0, 98, 20), new Rect(203, 0, 97, 20) };
            for (int i = 0; i < 3; ++i)
                Check.Equal(expected[i], rects[i], "button " + i);

            // Two rows: the second starts back at the left, one vertical margin lower.
            rects = (Rect[])GUIPass.Call(typeof(GUI), "CalcMouseRects", new Rect(10, 0, 100, 50), 3, 2, 48f, 23f, four, four, four, four, false);
            Check.Equal(new Rect(10, 27, 48, 23), rects[2], "wrapped");

            GUIStyle a = Margins(0, 3, 0, 0), b = Margins(5, 7, 0, 0), c = Margins(2, 0, 0, 0);
            var rows = new[] { new { columns = 1, spacing = 0 }, new { columns = 2, spacing = 3 }, new { columns = 3, spacing = 5 + 7 },
                new { columns = 5, spacing = 5 + 7 + 7 * 2 } };
            foreach (var row in rows)
                Check.Equal(row.spacing, (int)GUIPass.Call(typeof(GUI), "CalcTotalHorizSpacing", row.columns, a, a, b, c), row.columns + " columns");

            Rect[] pair = { new Rect(0, 0, 10, 10), new Rect(20, 0, 10, 10) };
            var picks = new[] {
                new { x = 5f, y = 5f, nearest = false, index = 0 },
                new { x = 15f, y = 5f, nearest = false, index = -1 },
                new { x = 15f, y = 5f, nearest = true, index = 0 },
                new { x = 26f, y = 40f, nearest = true, index = 1 },
                new { x = 5000f, y = 5000f, nearest = true, index = -1 },
            };
            foreach (var pick in picks)
                Check.Equal(pick.index, (int)GUIPass.Call(typeof(GUI), "GetButtonGridMouseSelection", pair, new Vector2(pick.x, pick.y), pick.nearest),
                    "at " + pick.x + "," + pick.y + " nearest " + pick.nearest);
        }

        public static void TestSuffixesNameTheBuiltinPartsAndMissingOnesFallBack()
        {
            GUIPass.Run(EventType.Repaint, type => {
                if (type != EventType.Repaint)
                    return;
                GUISkin skin = GUI.skin;
                var parts = new[] {
                    new { style = skin.horizontalScrollbar, suffix = "kThumbSuffix", part = skin.horizontalScrollbarThumb },
                    new { style = skin.horizontalScrollbar, suffix = "kLeftButtonSuffix", part = skin.horizontalScrollbarLeftButton },
                    new { style = skin.horizontalScrollbar, suffix = "kRightButtonSuffix", part = skin.horizontalScrollbarRightButton },
                    new { style = skin.verticalScrollbar, suffix = "kThumbSuffix", part = skin.verticalScrollbarThumb },
                    new { style = skin.verticalScrollbar, suffix = "kUpButtonSuffix", part = skin.verticalScrollbarUpButton },
                    new { style = skin.verticalScrollbar, suffix = "kDownButtonSuffix", part = skin.verticalScrollbarDownButton },
                    new { style = skin.horizontalSlider, suffix = "kThumbSuffix", part = skin.horizontalSliderThumb },
                    new { style = skin.verticalSlider, suffix = "kThumbSuffix", part = skin.verticalSliderThumb },
                };
                foreach (var row in parts)
                    Check.True(ReferenceEquals(row.part, skin.FindStyle(row.style.name + Suffix(row.suffix))), row.style.name + " " + row.suffix);

                object[] arguments = { null, null, null, null, Suffix("kFirstSuffix"), Suffix("kMiddleSuffix"), Suffix("kLastSuffix") };
                GUIPass.Call(typeof(GUI), "FindStyles", arguments);
                Check.True(ReferenceEquals(skin.button, arguments[0]), "a null style is the button");
                for (int i = 1; i < 4; ++i)
                    Check.True(ReferenceEquals(skin.button, arguments[i]), "no suffixed style: the base, " + i);
            });
        }

        public static void TestAToolbarSelectsOnTheReleaseTheButtonUnderOrNearestThePointer()
        {
            Rect rect = new Rect(0, 0, 300, 20);
            string[] texts = { "a", "b", "c" };
            int selected = 0;
            bool changed = false;
            Action<EventType> body = type => {
                selected = GUI.Toolbar(rect, selected, texts);
                changed = GUI.changed;
            };
            GUIPass.Run(EventType.MouseDown, new Vector2(150, 10), body);
            Check.Equal(0, selected, "decided only on the release");
            GUIPass.Run(EventType.MouseDrag, new Vector2(160, 10), body);
            GUIPass.Run(EventType.MouseUp, new Vector2(150, 10), body);
            Check.Equal(1, selected, "the second button");
            Check.True(changed, "changed");
            GUIPass.Run(EventType.MouseDown, new Vector2(150, 10), body);
            GUIPass.Run(EventType.MouseUp, new Vector2(280, 60), body);
            Check.Equal(2, selected, "released below: the nearest");

            int outside = 7;
            GUIPass.Run(EventType.Repaint, type => outside = GUI.SelectionGrid(rect, outside, texts, 2));
            Check.Equal(7, outside, "a selection outside the contents stays");

            int[] ids = new int[2];
            for (int k = 0; k < 2; ++k)
            {
                int slot = k;
                GUIPass.Run(EventType.MouseDown, type => {
                    if (type != EventType.MouseDown)
                        return;
                    if (slot == 1)
                        Check.Equal(3, GUI.Toolbar(rect, 3, new string[0]), "an empty toolbar keeps the selection");
                    ids[slot] = GUIUtility.GetControlID(555, FocusType.Passive);
                });
            }
            Check.Equal(ids[0], ids[1], "an empty toolbar takes no control ID");
            Check.Throws<ArgumentException>(() => GUI.Toolbar(rect, 0, texts), "outside a pass");
        }
    }
}
