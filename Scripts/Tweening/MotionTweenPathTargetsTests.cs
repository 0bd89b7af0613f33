using System;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenPathTargetTests
    {
        static readonly Vector3 A = new Vector3(0f, 0f, 0f);
        static readonly Vector3 B = new Vector3(4f, 0f, 0f);
        static readonly Vector3 C = new Vector3(4f, 3f, 0f);
        static readonly Vector3 P = new Vector3(0f, -2f, 0f);

        static MotionTween Prepared(GameObject target, params object[] items)
        {
            var all = new List<object>(items);
            if (!all.Contains("duration"))
                all.AddRange(new object[] { "duration", 100f });
            all.AddRange(new object[] { "easing", "linear" });
            MotionTween tween = TweenTestScene.Launch(target, "travel", "toward", all.ToArray());
            TweenFrames.Step(0.02);
            return tween;
        }

        static int CountLines(Action draw)
        {
            Action<Vector3, Vector3> saved = MotionTween.LineSink;
            int lines = 0;
            MotionTween.LineSink = (from, to) => ++lines;
            try
            {
                draw();
            }
            finally
            {
                MotionTween.LineSink = saved;
            }
            return lines;
        }

        public static void TestThePreparerBuildsTheControlPoints()
        {
            object[][] cases = {
                // what, object at, further keys, control points
                new object[] { "from the first point", A, new object[0], new[] { 2f * A - B, A, B, 2f * B - A } },
                new object[] { "from elsewhere", P, new object[0], new[] { 2f * P - A, P, A, B, 2f * B - A } },
                new object[] { "not from current", P, new object[] { "fromcurrent", false }, new[] { 2f * A - B, A, B, 2f * B - A } },
                new object[] { "closed", A, new object[0], new[] { C, A, B, C, A, B }, new[] { A, B, C, A } },
            };
            using (var scene = new TweenTestScene())
            {
                foreach (object[] c in cases)
                {
                    string what = (string)c[0];
                    Vector3[] path = c.Length > 4 ? (Vector3[])c[4] : new[] { A, B };
                    var items = new List<object> { "waypoints", path };
                    items.AddRange((object[])c[2]);
                    GameObject mover = scene.Make(what, (Vector3)c[1]);
                    MotionTween tween = Prepared(mover, items.ToArray());
                    var expected = (Vector3[])c[3];
                    Check.Equal(expected.Length, tween.vector3Values.Length, what);
                    for (int i = 0; i < expected.Length; ++i)
                        TweenCheck.Near(expected[i], tween.vector3Values[i], 1e-6, what + " slot " + i);
                    Check.True(tween.pathSpline != null && tween.pathSpline.points != tween.vector3Values, what + ": the spline keeps its own copy");
                    KestoEngine.Object.DestroyImmediate(mover);
                }
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        // A closed path with a pace runs for its measured length over the pace, and ends on its last point.
        public static void TestAClosedPathWithAPaceRunsItsMeasuredLength()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject mover = scene.Make("Mover", A);
                MotionTween.TravelToward(mover, MotionTween.MakeArgs("waypoints", new[] { A, B, C, A }, "pace", 100f, "easing", "linear"));
                TweenFrames.Step(0.02);
                MotionTween tween = mover.GetComponent<MotionTween>();
                float expected = (float)((double)MotionTween.MeasurePath(new[] { C, A, B, C, A, B }) / 100f);
                Check.Same(expected, tween.duration, "length of the control points over the pace");
                TweenFrames.Run(20);
                Check.Equal(0, MotionTween.runningTweens.Count);
                TweenCheck.Near(A, mover.transform.position, 1e-4, "back at the start");
                Check.Equal(0, LogProbe.Count("MotionTween"));
            }
        }

        // Transform points are read as the tween begins.
        public static void TestTransformPointsAreReadOnce()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject a = scene.Make("A", A);
                GameObject b = scene.Make("B", B);
                GameObject mover = scene.Make("Mover", A);
                MotionTween tween = Prepared(mover, "waypoints", new[] { a.transform, b.transform }, "duration", 0.1f);
                b.transform.position = C;
                TweenFrames.Run(10);
                Check.Equal(0, MotionTween.runningTweens.Count);
                TweenCheck.Near(B, mover.transform.position, 1e-5, "the path was not bent");
                Check.True(tween == null, "the tween is gone");
            }
        }

        // Paths of fewer than two points, or with a missing transform, end with one error.
        public static void TestAPathOfFewerThanTwoPointsEndsTheTween()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject gone = scene.Make("Gone");
                KestoEngine.Object.DestroyImmediate(gone);
                object[] paths = {
                    new[] { B },
                    new Vector3[0],
                    null,
                    new Transform[0],
                    new[] { scene.Make("T", B).transform },
                    new[] { scene.Make("U", B).transform, null },
                };
                foreach (object path in paths)
                {
                    LogProbe.Clear();
                    GameObject mover = scene.Make("Mover", A);
                    TweenTestScene.Launch(mover, "travel", "toward", "waypoints", path, "duration", 1f);
                    TweenFrames.Run(3);
                    string what = path == null ? "null" : path.GetType().Name + " " + ((Array)path).Length;
                    Check.Equal(1, LogProbe.Count("a path needs at least two points"), what);
                    Check.Equal(1, LogProbe.Count("MotionTween"), "nothing more: " + what);
                    Check.Equal(0, TweenTestScene.LiveTweens(mover), what);
                    Check.True(mover.transform.position == A, what);
                }
                LogProbe.Clear();
                GameObject typed = scene.Make("Typed");
                TweenTestScene.Launch(typed, "travel", "toward", "waypoints", "A to B");
                TweenFrames.Run(3);
                Check.Equal(1, LogProbe.Count("arguments hold a value of the wrong type"), "a mistyped path");
                Check.Equal(0, MotionTween.runningTweens.Count);
            }
        }

        public static void TestMeasuringSamplingAndPlacing()
        {
            using (var scene = new TweenTestScene())
            {
                Check.Near(10.0, MotionTween.MeasurePath(new[] { Vector3.zero, new Vector3(10f, 0f, 0f) }), 1e-4, "a two-point path is straight");
                Vector3[] three = { A, B, C };
                // 60 samples of the spline through three points.
                Vector3[] c = MotionTween.MakeSplinePoints(three);
                double sum = 0.0;
                Vector3 prev = MotionTween.SplinePoint(c, 0f);
                for (int i = 1; i <= 60; ++i)
                {
                    Vector3 cur = MotionTween.SplinePoint(c, (float)i / 60);
                    sum += Vector3.Distance(prev, cur);
                    prev = cur;
                }
                Check.Near(sum, MotionTween.MeasurePath(three), 1e-4, "n x 20 samples");
                GameObject[] marks = { scene.Make("a", A), scene.Make("b", B), scene.Make("c", C) };
                Transform[] ts = { marks[0].transform, marks[1].transform, marks[2].transform };
                Check.Same(MotionTween.MeasurePath(three), MotionTween.MeasurePath(ts), "the transform form");
                TweenCheck.Near(A, MotionTween.SamplePath(three, 0f), 1e-5, "first at 0");
                TweenCheck.Near(C, MotionTween.SamplePath(ts, 1f), 1e-5, "last at 1");
                GameObject placed = scene.Make("Placed");
                MotionTween.PlaceOnPath(placed, new[] { A, B }, 0.5f);
                TweenCheck.Near(new Vector3(2f, 0f, 0f), placed.transform.position, 1e-5, "the midpoint");
                MotionTween.PlaceOnPath(placed.transform, ts, 1f);
                TweenCheck.Near(C, placed.transform.position, 1e-5);
                Check.Equal(0, LogProbe.Count("MotionTween"));

                // Fewer than two points: the point itself (or nothing) with one error each.
                Check.Same(0f, MotionTween.MeasurePath(new[] { B }));
                TweenCheck.Near(B, MotionTween.SamplePath(new[] { B }, 0.5f), 0.0);
                TweenCheck.Near(Vector3.zero, MotionTween.SamplePath(new Vector3[0], 0.5f), 0.0);
                MotionTween.PlaceOnPath(placed, new[] { B }, 0.3f);
                TweenCheck.Near(B, placed.transform.position, 0.0);
                Check.Equal(4, LogProbe.Count("a path needs at least two points"));
                LogProbe.Clear();
                Check.Same(0f, MotionTween.MeasurePath(new Transform[] { ts[0], null }));
                Check.Same(0f, MotionTween.MeasurePath((Vector3[])null));
                Check.Equal(2, LogProbe.Count("MotionTween"));
            }
        }

        public static void TestTheDrawingOverloads()
        {
            using (var scene = new TweenTestScene())
            {
                Vector3[] three = { A, B, C };
                Transform[] ts = { scene.Make("a", A).transform, scene.Make("b", B).transform, scene.Make("c", C).transform };
                var draws = new Action[] {
                    () => MotionTween.PreviewPath(three), () => MotionTween.PreviewPath(three, Color.red),
                    () => MotionTween.PreviewPath(ts), () => MotionTween.PreviewPath(ts, Color.red),
                    () => MotionTween.PreviewPathWithGizmos(three), () => MotionTween.PreviewPathWithGizmos(three, Color.red),
                    () => MotionTween.PreviewPathWithGizmos(ts), () => MotionTween.PreviewPathWithGizmos(ts, Color.red),
                };
                foreach (Action draw in draws)
                    Check.Equal(60, CountLines(draw), "a path: n x 20 lines");
                var lines = new Action[] {
                    () => MotionTween.PreviewLine(three), () => MotionTween.PreviewLine(three, Color.red),
                    () => MotionTween.PreviewLine(ts), () => MotionTween.PreviewLine(ts, Color.red),
                    () => MotionTween.PreviewLineWithGizmos(three), () => MotionTween.PreviewLineWithGizmos(three, Color.red),
                    () => MotionTween.PreviewLineWithGizmos(ts), () => MotionTween.PreviewLineWithGizmos(ts, Color.red),
                };
                foreach (Action draw in lines)
                    Check.Equal(2, CountLines(draw), "a line: n - 1 lines");
                Check.Equal(0, LogProbe.Count("MotionTween"));

                Check.Equal(0, CountLines(() => MotionTween.PreviewLine(new[] { A }, Color.green)), "one point, no line");
                Check.Equal(0, LogProbe.Count("MotionTween"));

                var handles = new Action[] {
                    () => MotionTween.PreviewPathWithHandles(three), () => MotionTween.PreviewPathWithHandles(three, Color.red),
                    () => MotionTween.PreviewPathWithHandles(ts), () => MotionTween.PreviewPathWithHandles(ts, Color.red),
                };
                foreach (Action draw in handles)
                {
                    LogProbe.Clear();
                    Check.Equal(0, CountLines(draw));
                    Check.Equal(60, LogProbe.Count("editor handles are not available"), "one error a segment");
                }
                var lineHandles = new Action[] {
                    () => MotionTween.PreviewLineWithHandles(three), () => MotionTween.PreviewLineWithHandles(three, Color.red),
                    () => MotionTween.PreviewLineWithHandles(ts), () => MotionTween.PreviewLineWithHandles(ts, Color.red),
                };
                foreach (Action draw in lineHandles)
                {
                    LogProbe.Clear();
                    Check.Equal(0, CountLines(draw));
                    Check.Equal(2, LogProbe.Count("editor handles are not available"), "one error a segment");
                }

                LogProbe.Clear();
                Check.Equal(0, CountLines(() => { MotionTween.PreviewPath(new Vector3[0]); MotionTween.PreviewLine(new Transform[0], Color.red); MotionTween.PreviewPathWithHandles(new Vector3[0]); }));
                Check.Equal(0, LogProbe.Count("MotionTween"), "an empty array does nothing");
                MotionTween.PreviewPath((Vector3[])null);
                MotionTween.PreviewLine(new Transform[] { ts[0], null });
                Check.Equal(2, LogProbe.Count("MotionTween"), "null arrays and entries: one error each");
            }
        }
    }
}
