using System;
using System.Collections;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenPathTests
    {
        static readonly Vector3 A = new Vector3(1f, 2f, 0f);
        static readonly Vector3 B = new Vector3(5f, -2f, 4f);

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

        public static void TestControlPointsMirrorTheEnds()
        {
            Vector3[] line = { Vector3.zero, new Vector3(1f, 0f, 0f), new Vector3(2f, 0f, 0f) };
            Vector3[] c = MotionTween.MakeSplinePoints(line);
            Check.Equal(5, c.Length);
            for (int i = 0; i < 5; ++i)
                TweenCheck.Near(new Vector3(i - 1f, 0f, 0f), c[i], 0.0, "point " + i);
            Check.True(c != line, "a fresh array");
            TweenCheck.Near(new Vector3(0.5f, 0f, 0f), MotionTween.SplinePoint(c, 0.25f), 1e-6, "a straight line stays straight");
            TweenCheck.Near(new Vector3(1.5f, 0f, 0f), MotionTween.SplinePoint(c, 0.75f), 1e-6);
            TweenCheck.Near(Vector3.zero, MotionTween.SplinePoint(c, 0f), 0.0, "the first waypoint at 0");
            TweenCheck.Near(new Vector3(2f, 0f, 0f), MotionTween.SplinePoint(c, 1f), 1e-6, "the last at 1");

            Vector3[] two = MotionTween.MakeSplinePoints(new[] { A, B });
            TweenCheck.Near(2f * A - B, two[0], 1e-6);
            TweenCheck.Near(2f * B - A, two[3], 1e-6);
            TweenCheck.Near((A + B) * 0.5f, MotionTween.SplinePoint(two, 0.5f), 1e-5, "the midpoint");
        }

        public static void TestAClosedPathContinuesThroughItsJoint()
        {
            Vector3[] square = { Vector3.zero, new Vector3(1f, 0f, 0f), new Vector3(1f, 1f, 0f), new Vector3(0f, 1f, 0f), Vector3.zero };
            Vector3[] c = MotionTween.MakeSplinePoints(square);
            TweenCheck.Near(square[3], c[0], 0.0, "the next-to-last waypoint");
            TweenCheck.Near(square[1], c[6], 0.0, "the second waypoint");
        }

        // Fractions outside 0..1 extend the end sections; no index leaves the array.
        public static void TestFractionsOutsideTheCurveExtendItsEndSections()
        {
            Vector3[] c = MotionTween.MakeSplinePoints(new[] { Vector3.zero, new Vector3(1f, 0f, 0f), new Vector3(2f, 0f, 0f) });
            TweenCheck.Near(new Vector3(2.4f, 0f, 0f), MotionTween.SplinePoint(c, 1.2f), 1e-5, "past the end");
            TweenCheck.Near(new Vector3(-0.4f, 0f, 0f), MotionTween.SplinePoint(c, -0.2f), 1e-5, "before the start");
            TweenCheck.Near(new Vector3(-10f, 0f, 0f), MotionTween.SplinePoint(c, -5f), 1e-4);
            var spline = new PathSpline(c);
            c[1] = new Vector3(9f, 9f, 9f);
            TweenCheck.Near(Vector3.zero, spline.PointAt(0f), 0.0, "the spline keeps its own copy");
        }

        public static void TestFewerThanTwoPointsGiveThePointAndDrawNothing()
        {
            Vector3[] one = MotionTween.MakeSplinePoints(new[] { A });
            TweenCheck.Near(A, MotionTween.SplinePoint(one, 0.5f), 0.0);
            TweenCheck.Near(A, MotionTween.SplinePoint(one, -1f), 0.0);
            TweenCheck.Near(Vector3.zero, MotionTween.SplinePoint(MotionTween.MakeSplinePoints(new Vector3[0]), 0.5f), 0.0);
            Check.Equal(0, CountLines(() => MotionTween.DrawPathWith(new[] { A }, Color.red, "gizmolines")));
            Check.Equal(0, CountLines(() => MotionTween.DrawLineWith(new Vector3[0], Color.red, "gizmolines")));
            Check.Equal(1, LogProbe.Count("DrawPathWith needs at least two waypoints"));
            Check.Equal(1, LogProbe.Count("DrawLineWith needs at least two points"));
        }

        public static void TestTheDrawersDrawTwentySegmentsAWaypoint()
        {
            Vector3[] path = { Vector3.zero, A, B };
            Check.Equal(60, CountLines(() => MotionTween.DrawPathWith(path, Color.green, "gizmolines")));
            Check.Equal(2, CountLines(() => MotionTween.DrawLineWith(path, Color.green, "gizmolines")));
            Check.Equal(0, CountLines(() => MotionTween.DrawPathWith(path, Color.green, "handlelines")));
            Check.Equal(60, LogProbe.Count("DrawPathWith: editor handles"));
            Check.Equal(0, CountLines(() => MotionTween.DrawPathWith(path, Color.green, "sketch")));
            MotionTween.DrawPathWith(path, Color.green, "gizmolines");
            Check.Equal(60, LogProbe.Count("MotionTween"), "the player's gizmo lines log nothing");
        }

        // The path apply step, on a tween given a spline by hand.
        public static void TestThePathStepStaysOnThePathAndLooksAhead()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                MotionTween tween = TweenTestScene.Launch(cube, "travel", "relative", "extent", Vector3.zero, "duration", 100f,
                    "facealong", true);
                TweenFrames.Step(0.02);
                Vector3[] path = { Vector3.zero, new Vector3(1f, 0f, 0f), new Vector3(2f, 0f, 0f) };
                tween.pathSpline = new PathSpline(MotionTween.MakeSplinePoints(path));
                tween.easeFunction = MotionTween.Linear;
                tween.progress = 0.97f;
                tween.AdvancePath();
                TweenCheck.Near(new Vector3(1.94f, 0f, 0f), cube.transform.position, 1e-5);
                TweenCheck.Near(new Vector3(2f, 0f, 0f), (Vector3)tween.arguments["facetarget"], 1e-5, "0.97 + 0.05 is cut to 1");
                tween.easeFunction = MotionTween.ElasticOut;
                tween.progress = 0.2f;
                tween.AdvancePath();
                Check.True(cube.transform.position.x <= 2f, "an overshooting curve stays on the path");
            }
        }

        public static void TestFaceStepTurnsTowardItsTarget()
        {
            using (var scene = new TweenTestScene())
            {
                GameObject cube = scene.Make("Cube");
                GameObject target = scene.Make("Target", new Vector3(10f, 10f, 0f));
                MotionTween.FaceStep(cube, target.transform.position, 1f);
                Vector3 angles = cube.transform.eulerAngles;
                Check.True(angles.y > 0f && angles.y < 90.001f, "turning toward +x: " + angles.y);
                Check.True(angles.x > 180f, "and up: " + angles.x);

                GameObject flat = scene.Make("Flat");
                var args = new Hashtable { { "facetarget", target.transform }, { "onlyaxis", "yaxis" } };
                MotionTween.FaceStep(flat, args);
                Check.Near(0.0, flat.transform.eulerAngles.x, 1e-4, "only the y angle moves");
                Check.True(flat.transform.eulerAngles.y > 0f);

                MotionTween.FaceStep(flat, new Hashtable());
                Check.Equal(1, LogProbe.Count("has no 'facetarget'"));
            }
        }
    }
}
