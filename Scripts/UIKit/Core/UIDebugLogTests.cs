using KestoEngine;

namespace KestoEngineTests
{
    public class UIDebugLogTests
    {
        public static void TestTheLogKeepsTheLast21LinesOldestFirst()
        {
            using (new UIKitTestScene())
            {
                for (int i = 0; i < 25; ++i)
                    UIDebugLog.AddLine("line " + i);
                string[] lines = UIDebugLog.recentLines;
                Check.Equal(21, lines.Length);
                Check.Equal("line 4", lines[0]);
                Check.Equal("line 24", lines[20]);
                Check.Equal(1, KestoEngine.Object.FindObjectsOfType(typeof(UIDebugLog)).Length, "one overlay");
            }
        }

        public static void TestADestroyedOverlayIsMadeAgain()
        {
            using (new UIKitTestScene())
            {
                UIDebugLog.AddLine("first");
                UIDebugLog first = UIDebugLog.overlay;
                Check.True(first != null);
                KestoEngine.Object.DestroyImmediate(first.gameObject);
                UIDebugLog.AddLine("second");
                UIDebugLog second = UIDebugLog.overlay;
                Check.True(second != null);
                Check.Equal(2, UIDebugLog.recentLines.Length, "the lines remain");
                KestoEngine.Object.DestroyImmediate(second.gameObject);
            }
        }

        public static void TestDrawBoxOutlinesTheBoundsInTheirCentresPlane()
        {
            // Centre (1, 2, 3), size (4, 6, 2): x -1..3, y -1..5, all at z 3.
            Vector3[] e = UIDebugLog.BoxEdges(new Bounds(new Vector3(1, 2, 3), new Vector3(4, 6, 2)));
            Vector3[] expected = {
                new Vector3(-1, -1, 3), new Vector3(3, -1, 3),
                new Vector3(-1, -1, 3), new Vector3(-1, 5, 3),
                new Vector3(3, -1, 3), new Vector3(3, 5, 3),
                new Vector3(-1, 5, 3), new Vector3(3, 5, 3),
            };
            Check.Equal(expected.Length, e.Length);
            for (int i = 0; i < expected.Length; ++i)
                Check.Equal(expected[i], e[i], "end " + i);
            // An empty box is one point; drawing either draws without a complaint.
            foreach (Vector3 p in UIDebugLog.BoxEdges(new Bounds(Vector3.one, Vector3.zero)))
                Check.Equal(Vector3.one, p);
            LogProbe.Clear();
            UIDebugLog.DrawBox(new Bounds(new Vector3(1, 2, 3), new Vector3(4, 6, 0)));
            UIDebugLog.DrawBox(new Bounds(Vector3.zero, Vector3.zero));
            Check.Equal(0, LogProbe.Count("Exception"));
        }
    }
}
