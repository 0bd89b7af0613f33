using System;
using KestoEngine;

namespace KestoEngineTests
{
    // The layout utility in real GUI passes: caches, the passes, and rect requests.
    public class GUILayoutUtilityTests
    {
        static object Cache(string map, int id)
        {
            System.Collections.IDictionary store = (System.Collections.IDictionary)LayoutProbe.Get(typeof(GUILayoutUtility), map);
            return store.Contains(id) ? store[id] : null;
        }

        public static void TestCachesAreKeptPerInstanceAndPerWindowApart()
        {
            GUIPass.Run(EventType.Repaint, type => {
                if (type != EventType.Repaint)
                    return;
                object script = GUIPass.Call(typeof(GUILayoutUtility), "SelectIDList", 90001, false);
                object window = GUIPass.Call(typeof(GUILayoutUtility), "SelectIDList", 90001, true);
                Check.True(script != null && window != null && !ReferenceEquals(script, window), "two maps");
                GUIPass.Call(typeof(GUILayoutUtility), "SelectIDList", 90002, false);
                Check.True(ReferenceEquals(script, GUIPass.Call(typeof(GUILayoutUtility), "SelectIDList", 90001, false)), "found again");
                Check.True(ReferenceEquals(script, Cache("s_StoredLayouts", 90001)), "stored");
                object current = LayoutProbe.Get(typeof(GUILayoutUtility), "current");
                Check.True(ReferenceEquals(LayoutProbe.Get(script, "topLevel"), LayoutProbe.Get(current, "topLevel")), "current points at it");
                Check.False(ReferenceEquals(script, current), "current is its own cache");
            });
        }

        public static void TestRequestsGetThePlaceholderInLayoutAndTheirRectsAfter()
        {
            Rect[] seen = new Rect[4];
            Rect last = new Rect();
            GUIPass.Run(EventType.Repaint, type => {
                int slot = type == EventType.Layout ? 0 : 2;
                seen[slot] = GUILayoutUtility.GetRect(100, 20);
                seen[slot + 1] = GUILayoutUtility.GetRect(new GUIContent("label"), GUIStyle.none, GUILayout.Width(60), GUILayout.Height(10));
                last = GUILayoutUtility.GetLastRect();
            });
            Check.Equal(new Rect(0, 0, 1, 1), seen[0], "layout");
            Check.Equal(new Rect(0, 0, 1, 1), seen[1], "layout");
            Check.Equal(100f, seen[2].width, "the first's width");
            Check.Equal(new Rect(0, 20, 60, 10), seen[3], "below it");
            Check.Equal(seen[3], last, "the last rect");

            GUIPass.Run(EventType.Repaint, type => {
                if (type == EventType.Layout)
                {
                    Check.Equal(new Rect(0, 0, 1, 1), GUILayoutUtility.GetLastRect(), "layout");
                    GUILayoutUtility.GetRect(10, 10);
                    return;
                }
                GUILayoutUtility.GetRect(10, 10);
                Check.Throws<ArgumentException>(() => GUILayoutUtility.GetRect(10, 10), "more requests than in the layout");
                Event.current.Use();
                Check.Equal(new Rect(0, 0, 1, 1), GUILayoutUtility.GetRect(10, 10), "used event");
                object group = GUIPass.Call(typeof(GUILayoutUtility), "BeginLayoutGroup", GUIStyle.none, null, LayoutProbe.Type("GUILayoutGroup"));
                Check.True(group != null, "a group is still made in the used event");
                GUIPass.Call(typeof(GUILayoutUtility), "EndLayoutGroup");
            });
            Check.Throws<ArgumentException>(() => GUILayoutUtility.GetRect(GUIContent.none, GUIStyle.none), "outside a pass");
        }

        public static void TestAGroupWhereTheLayoutHadAControlThrowsAndTheTreeStays()
        {
            GUIPass.Run(EventType.Repaint, type => {
                if (type == EventType.Layout)
                {
                    GUILayoutUtility.GetRect(10, 10);
                    return;
                }
                object root = LayoutProbe.Get(typeof(GUILayoutUtility), "topLevel");
                Check.Throws<ArgumentException>(() => GUIPass.Call(typeof(GUILayoutUtility), "BeginLayoutGroup", GUIStyle.none, null,
                    LayoutProbe.Type("GUILayoutGroup")), "a group for a control");
                Check.Equal(0, (int)LayoutProbe.Get(root, "cursor"), "nothing handed out");
                Check.Equal(10f, GUILayoutUtility.GetRect(10, 10).width, "the control still follows");
                Check.Throws<ArgumentException>(() => GUIPass.Call(typeof(GUILayoutUtility), "CreateGroupOfType", typeof(string)), "not a group type");
                Check.Throws<InvalidOperationException>(() => GUIPass.Call(typeof(GUILayoutUtility), "EndLayoutGroup"), "an end without a begin");
                Check.True(ReferenceEquals(root, LayoutProbe.Get(typeof(GUILayoutUtility), "topLevel")), "the top stays");
            });
        }

        public static void TestAScriptTreeGetsAtMostTheScreenWidthAndTheSpaceStyleStaysOne()
        {
            float narrow = 0, wide = 0, full = 0;
            GUIPass.Run(EventType.Repaint, type => {
                narrow = GUILayoutUtility.GetRect(50, 50, 10, 10, GUILayout.MaxWidth(80), GUILayout.ExpandWidth(true)).width;
            });
            Check.Equal(80f, narrow, "its own maximum");
            GUIPass.Run(EventType.Repaint, type => {
                wide = GUILayoutUtility.GetRect(Screen.width + 500, 10).width;
            });
            Check.Equal((float)Screen.width, wide, "the screen width");
            float laidOut = 0;
            GUIPass.Run(EventType.Repaint, type => {
                GUILayoutUtility.GetRect(50, 10);
                if (type != EventType.Repaint)
                    return;
                object root = LayoutProbe.Get(typeof(GUILayoutUtility), "topLevel");
                laidOut = LayoutProbe.R(root).width;
                GUIPass.Call(typeof(GUILayoutUtility), "LayoutToScreenSize");
                full = LayoutProbe.R(root).width;
            });
            Check.Equal(50f, laidOut, "a narrow tree its own width");
            Check.Equal((float)Screen.width, full, "to the screen size: the whole width");

            GUIStyle space = LayoutProbe.Space();
            space.stretchWidth = true;
            Check.True(ReferenceEquals(space, LayoutProbe.Space()), "one object");
            Check.False(LayoutProbe.Space().stretchWidth, "not stretching on every read");
        }
    }
}
