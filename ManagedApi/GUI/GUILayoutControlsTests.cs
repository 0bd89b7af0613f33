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
    }
}
