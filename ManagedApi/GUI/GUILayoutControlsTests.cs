using System;
using System.Collections;
using KestoEngine;

namespace KestoEngineTests
{
    // The layout-aware controls in real GUI passes (a layout event, then the event).
    public class GUILayoutControlsTests
    {
        public static void TestALabelGetsThePlaceholderInLayoutAndItsRectAfter()
        {
            Rect layout = new Rect(), repaint = new Rect();
            GUIPass.Run(EventType.Repaint, type => {
                GUILayout.Label("label", GUIStyle.none, GUILayout.Width(60), GUILayout.Height(10));
                if (type == EventType.Layout)
                    layout = GUILayoutUtility.GetLastRect();
                else
                    repaint = GUILayoutUtility.GetLastRect();
            });
            Check.Equal(new Rect(0, 0, 1, 1), layout, "the placeholder");
            Check.Equal(new Rect(0, 0, 60, 10), repaint, "laid out");
        }

        public static void TestSpacesFollowTheirGroupsDirection()
        {
            Rect below = new Rect(), beside = new Rect();
            GUIPass.Run(EventType.Repaint, type => {
                GUILayout.Space(10);
                GUILayout.Label("a", GUIStyle.none, GUILayout.Width(20), GUILayout.Height(5));
                below = GUILayoutUtility.GetLastRect();
                GUILayout.BeginHorizontal();
                GUILayout.Space(10);
                GUILayout.Label("b", GUIStyle.none, GUILayout.Width(20), GUILayout.Height(5));
                beside = GUILayoutUtility.GetLastRect();
                GUILayout.EndHorizontal();
            });
            Check.Equal(10f, below.y, "a vertical space is 10 high");
            Check.Equal(0f, below.x);
            Check.Equal(10f, beside.x, "a horizontal one 10 wide");
        }

        public static void TestAFlexibleSpaceTakesTheSurplusFromStretchingControls()
        {
            Rect left = new Rect(), right = new Rect();
            GUIPass.Run(EventType.Repaint, type => {
                GUILayout.BeginHorizontal(GUILayout.Width(300));
                left = GUILayoutUtility.GetRect(40, 20, GUILayout.ExpandWidth(true));
                GUILayout.FlexibleSpace();
                right = GUILayoutUtility.GetRect(40, 20, GUILayout.ExpandWidth(true));
                GUILayout.EndHorizontal();
            });
            Check.Equal(0f, left.x, "at the start");
            Check.True(left.width < 41, "keeps about its width: " + left.width);
            Check.True(right.width < 41 && Math.Abs(right.xMax - 300) < 0.01, "at the end: " + right);
        }

        public static void TestAToolbarAsksForItsWidestButtonTimesTheCountPlusTheCollapsedMargins()
        {
            Rect bar = new Rect();
            GUIPass.Run(EventType.Repaint, type => {
                GUIStyle style = new GUIStyle();
                style.font = GUIPass.BitmapFont();
                style.margin = new RectOffset(4, 4, 0, 0);
                style.stretchWidth = false;
                GUILayout.Toolbar(0, new[] { "a", "bbb", "cc" }, style);
                bar = GUILayoutUtility.GetLastRect();
            });
            // Letters 10 wide: "bbb" is 30; margins 4 + 4 + 4 + 4 around and between.
            Check.Equal(3 * 30f + 16f, bar.width, "width");
        }

        public static void TestEndAreaIsInertInAUsedEvent()
        {
            int before = -1, after = -1;
            GUIPass.Run(EventType.Repaint, type => {
                GUILayout.BeginArea(new Rect(10, 10, 100, 50));
                GUILayout.Label("in the area", GUIStyle.none);
                Stack groups = (Stack)LayoutProbe.Get(LayoutProbe.Get(typeof(GUILayoutUtility), "current"), "layoutGroups");
                if (type == EventType.Repaint)
                {
                    Event.current.Use();
                    before = groups.Count;
                    GUILayout.EndArea();
                    after = groups.Count;
                    return;
                }
                GUILayout.EndArea();
            });
            Check.True(before > 0 && before == after, "the groups stay: " + before + " then " + after);
            Check.Throws<ArgumentException>(() => GUILayout.Space(3), "outside a pass");
            Check.Throws<ArgumentException>(() => GUILayout.FlexibleSpace(), "outside a pass");
        }

        public static void TestALayoutWindowRunsItsFunctionInItsOwnGroupWithItsOptions()
        {
            GUIStyle style = new GUIStyle();
            style.padding = new RectOffset(5, 5, 20, 5);
            Rect rect = new Rect(10, 10, 220, 80);
            Rect content = new Rect();
            object group = null;
            string seen = "";
            GUI.WindowFunction function = id => {
                seen += Event.current.type + " ";
                if (Event.current.type == EventType.Layout)
                    group = LayoutProbe.Get(typeof(GUILayoutUtility), "topLevel");
                GUILayout.Label("", GUIStyle.none, GUILayout.Width(100), GUILayout.Height(30));
                content = GUILayoutUtility.GetLastRect();
            };
            GUIPass.Run(EventType.Repaint, type => GUILayout.Window(73, rect, function, "title", style, GUILayout.Width(300)));
            Check.Equal("Layout Repaint ", seen, "called back in both steps");
            Check.Equal(73, (int)LayoutProbe.Get(group, "windowID"), "the window's own tree");
            Check.True((bool)LayoutProbe.Get(group, "isWindow"), "marked a window");
            Check.True(ReferenceEquals(style, LayoutProbe.Get(group, "style")), "with its style");
            Check.Equal(300f, LayoutProbe.F(group, "minWidth"), "the width option reaches the window's group");
            Check.Equal(new Vector2(5, 20), new Vector2(content.x, content.y), "the contents inside the padding");
            Check.Equal(new Vector2(100, 30), new Vector2(content.width, content.height), "at their size");
        }

        public static void TestAScrollViewLaysItsContentsOutInsideIt()
        {
            Rect first = new Rect(), view = new Rect();
            Vector2 scroll = Vector2.zero;
            GUIPass.Run(EventType.Repaint, type => {
                GUILayout.BeginArea(new Rect(0, 0, 200, 100));
                scroll = GUILayout.BeginScrollView(scroll, GUIStyle.none, GUIStyle.none, GUILayout.Width(150), GUILayout.Height(80));
                GUILayout.Label("", GUIStyle.none, GUILayout.Width(120), GUILayout.Height(40));
                first = GUILayoutUtility.GetLastRect();
                GUILayout.EndScrollView();
                view = GUILayoutUtility.GetLastRect();
                GUILayout.EndArea();
            });
            Check.Equal(new Rect(0, 0, 120, 40), first, "the first entry at the content's corner");
            Check.Equal(new Vector2(150, 80), new Vector2(view.width, view.height), "the view at its options' size");
        }
    }
}
