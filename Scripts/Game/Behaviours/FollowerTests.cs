using KestoEngine;

namespace KestoEngineTests
{
    public static class FollowerTests
    {
        // A parent at the origin with a child one unit to its right carrying the follower.
        static T MakeChild<T>(UpdateManagerScope s, string name, out GameObject parent) where T : MonoBehaviour
        {
            parent = s.scene.Make(name + " Parent");
            GameObject child = s.scene.Make(name);
            child.transform.parent = parent.transform;
            child.transform.localPosition = new Vector3(1f, 0f, 0f);
            return child.AddComponent<T>();
        }

        public static void TestPositionFollowersByTimeScale()
        {
            var cases = new[] {
                new { ignore = true, scale = 0f, expected = 6f },
                new { ignore = false, scale = 0f, expected = 1f },
                new { ignore = false, scale = 1f, expected = 6f },
            };
            foreach (var c in cases)
            {
                using (var s = new UpdateManagerScope())
                {
                    GameObject parent;
                    var f = MakeChild<LagPositionFollower>(s, "Follower", out parent);
                    f.ignoreTimeScale = c.ignore;
                    UIKitFrames.Step(0.05);
                    UIKitFrames.Step(0.05);
                    Check.Equal(1, (c.ignore ? UpdateManager.instance.realTimeList : UpdateManager.instance.lateUpdateList).Count,
                        "registered in its list");
                    Time.timeScale = c.scale;
                    parent.transform.position = new Vector3(10f, 0f, 0f);
                    UIKitFrames.Step(0.05);
                    // Half way (0.05 s × 10) from its old place, 1, toward the goal, 11.
                    string what = "ignore " + c.ignore + " at scale " + c.scale;
                    Check.Near(c.expected, f.transform.position.x, 1e-3, what);
                    Check.Near(0.0, f.transform.position.y, 1e-5, what);
                }
            }
        }

        public static void TestFollowersWithoutParentStay()
        {
            using (var s = new UpdateManagerScope())
            {
                GameObject p;
                var pos = s.scene.Make("Lone").AddComponent<LagPositionFollower>();
                pos.transform.position = new Vector3(3f, 4f, 5f);
                var rot = s.scene.Make("Lone Turn").AddComponent<LagRotationFollower>();
                rot.transform.rotation = Quaternion.Euler(0f, 30f, 0f);
                var turned = MakeChild<LagRotationFollower>(s, "Turn", out p);
                for (int i = 0; i < 3; ++i)
                    UIKitFrames.Step(0.05);
                p.transform.rotation = Quaternion.Euler(0f, 90f, 0f);
                UIKitFrames.Step(0.05);
                Check.Near(3.0, pos.transform.position.x, 1e-5);
                Check.Near(5.0, pos.transform.position.z, 1e-5);
                Check.Near(30.0, rot.transform.rotation.eulerAngles.y, 1e-3);
                // Half way from 0 toward the parent's 90 degrees.
                Check.Near(45.0, turned.transform.rotation.eulerAngles.y, 1e-2);
            }
        }

        public static void TestSmoothLookAtDeadZone()
        {
            using (var s = new UpdateManagerScope())
            {
                var look = s.scene.Make("Looker").AddComponent<SmoothLookAt>();
                GameObject target = s.scene.Make("Target");
                look.target = target.transform;
                target.transform.position = new Vector3(0.0005f, 0.0005f, 0f);
                UIKitFrames.Step(0.125);
                UIKitFrames.Step(0.125);
                Check.True(look.transform.rotation == Quaternion.identity, "within 0.001: no turn");
                target.transform.position = new Vector3(5f, 0f, 0f);
                UIKitFrames.Step(0.0625);
                // Slerp by 8 × 0.0625 = 0.5 toward facing +x (90 degrees about y).
                Check.Near(45.0, look.transform.rotation.eulerAngles.y, 1e-2);
                UIKitFrames.Step(0.125);
                Check.Near(90.0, look.transform.rotation.eulerAngles.y, 1e-2, "the factor is clamped to 1");
            }
        }

        public static void TestWindowYawFromItsPlaceOnTheScreen()
        {
            UIKitTime.SetScreenSize(640, 960);
            using (var s = new UpdateManagerScope())
            {
                GameObject camObject = s.scene.Make("UI Camera");
                camObject.layer = 8;
                camObject.transform.position = new Vector3(0f, 0f, -10f);
                Camera cam = camObject.AddComponent<Camera>();
                cam.orthographic = true;
                cam.orthographicSize = 480f;
                cam.cullingMask = 1 << 8;
                float[] viewportX = { 0f, 0.5f, 1f, 0.75f };
                float[] yaw = { -20f, 0f, 20f, 10f };
                for (int i = 0; i < viewportX.Length; ++i)
                {
                    GameObject w = s.scene.Make("Window " + i);
                    w.layer = 8;
                    w.transform.position = cam.ViewportToWorldPoint(new Vector3(viewportX[i], 0.5f, 10f));
                    var yawer = w.AddComponent<WindowYawByPosition>();
                    UIKitFrames.Step(0.02);
                    UIKitFrames.Step(0.02);
                    Check.True(yawer.uiCamera == cam, "the camera of its layer");
                    float y = w.transform.localRotation.eulerAngles.y;
                    if (y > 180f)
                        y -= 360f;
                    Check.Near(yaw[i], y, 1e-2, "at viewport x " + viewportX[i]);
                    yawer.enabled = false;
                    Check.True(w.transform.localRotation == Quaternion.identity, "disabling puts it straight");
                }
            }
        }
    }

    public static class WindowTiltTests
    {
        // Real time starts at 0 in this test's own program run, so that the pass's delta is the
        // float 0.0025 exactly: 2.5 ms rounds to the even 2 spring steps.
        public static void TestTiltSpringsBackInWholeMilliseconds()
        {
            using (var s = new UpdateManagerScope())
            {
                GameObject w = s.scene.Make("Window");
                var tilt = w.AddComponent<WindowTiltByMotion>();
                tilt.angle = 10f;
                UIKitFrames.Step(0);
                UIKitFrames.Step(0);
                Check.Same(10f, tilt.angle, "no time yet: no pass");
                float before = UpdateManager.instance.lastRealTime;
                UIKitFrames.Step(0.0025);
                Check.Same(0.0025f, UpdateManager.instance.lastRealTime - before, "the pass's delta");
                float expected = Mathf.Lerp(Mathf.Lerp(10f, 0f, 0.02f), 0f, 0.02f);
                Check.Same(expected, tilt.angle, "two steps of 0.98");
                Check.Near(-expected, w.transform.localRotation.eulerAngles.z - 360f, 1e-3);

                // Sideways motion adds degrees per unit, then springs in the same pass.
                w.transform.position = new Vector3(0.5f, 0f, 0f);
                UIKitFrames.Step(0.002);
                Check.Same(Mathf.Lerp(Mathf.Lerp(expected + 15f, 0f, 0.02f), 0f, 0.02f), tilt.angle);
            }
        }
    }
}
