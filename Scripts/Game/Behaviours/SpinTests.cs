using KestoEngine;

namespace KestoEngineTests
{
    public static class SpinTests
    {
        static float Yaw(Quaternion q)
        {
            float y = q.eulerAngles.y;
            return y > 180f ? y - 360f : y;
        }

        public static void TestConstantSpinWithAndWithoutBody()
        {
            using (var s = new UpdateManagerScope())
            {
                UIKitFrames.Step(0.02);
                var free = s.scene.Make("Free").AddComponent<ConstantSpin>();
                GameObject bodied = s.scene.Make("Bodied");
                Rigidbody body = bodied.AddComponent<Rigidbody>();
                body.useGravity = false;
                var spin = bodied.AddComponent<ConstantSpin>();
                UIKitFrames.Step(0.25);
                // A frame of 0.25 s turns the free one by 9 degrees (a turn every 10 s).
                Check.Near(9.0, Yaw(free.transform.rotation), 1e-3, "per frame without body");
                Check.True(spin.body == body, "its body at start");
                Check.Near(0.0, Yaw(body.rotation), 1e-4, "with a body nothing turns in the frame");
                Quaternion before = body.rotation;
                BehaviourFrames.FixedSteps();
                float fixedStep = Time.fixedDeltaTime;
                float turned = Quaternion.Angle(before, body.rotation);
                Check.True(turned > 0f, "the fixed steps turn the body");
                int steps = Mathf.RoundToInt(turned / (fixedStep * 36f));
                Check.True(steps >= 1, "at least one fixed step ran");
                Check.Near(steps * fixedStep * 36f, turned, 1e-2, "36 degrees a second, step by step");

                // A body added after Start is not used; a destroyed one hands the spin back to Update.
                free.gameObject.AddComponent<Rigidbody>().useGravity = false;
                Object.DestroyImmediate(body);
                Quaternion bodiedBefore = bodied.transform.rotation;
                float freeBefore = Yaw(free.transform.rotation);
                UIKitFrames.Step(0.25);
                Check.Near(9.0, Quaternion.Angle(bodiedBefore, bodied.transform.rotation), 1e-2, "spins in Update once its body is gone");
                Check.Near(freeBefore + 9.0, Yaw(free.transform.rotation), 1e-2, "a later body is not used");
            }
        }

        public static void TestDragSpinTurnsAboutTheParentAndSendsNoClick()
        {
            using (var scene = new UIEventScene(8))
            using (var s = new UpdateManagerScope())
            {
                GameObject box = scene.MakeBox("C", UIEventScene.cx, UIEventScene.cy, 100, 20);
                var spin = box.AddComponent<DragSpin>();
                scene.Frame();
                UIKitFrames.Step(0.02);
                const int Began = 0, Moved = 1, Ended = 3;
                UIKitInput.Finger(0, Began, UIEventScene.cx - 30, UIEventScene.cy, 1);
                scene.Frame();
                UIKitInput.Finger(0, Moved, UIEventScene.cx + 30, UIEventScene.cy, 1);
                scene.Frame();
                UIKitInput.Finger(0, Ended, UIEventScene.cx + 30, UIEventScene.cy, 1);
                scene.Frame();
                Check.Equal("C:Press(True)@0 C:Drag(60,0)@0 C:Press(False)@0 C:Select(True)@0", scene.Log(), "no click after the drag");
                Check.Near(-30.0, Yaw(box.transform.localRotation), 1e-3, "60 pixels right: -30 degrees");

                // A target turns instead, about its parent's y axis, by speed.
                GameObject parent = s.scene.Make("Parent");
                parent.transform.rotation = Quaternion.Euler(90f, 0f, 0f);
                GameObject model = s.scene.Make("Model");
                model.transform.parent = parent.transform;
                model.transform.localRotation = Quaternion.Euler(0f, 0f, 30f);
                spin.target = model.transform;
                spin.speed = 1f;
                box.SendMessage("OnUiDrag", new Vector2(2f, 5f));
                Quaternion expected = Quaternion.Euler(0f, -1f, 0f) * Quaternion.Euler(0f, 0f, 30f);
                Check.Near(0.0, Quaternion.Angle(expected, model.transform.localRotation), 1e-3, "2 pixels: -1 degree");
                Check.Near(-30.0, Yaw(box.transform.localRotation), 1e-3, "its own object stays");
            }
        }

        public static void TestMousePanEasesInRealTime()
        {
            UIKitTime.SetScreenSize(640, 960);
            var cases = new[] {
                new { x = 640f, y = 960f, range = 1f, ax = -3f, ay = 5f },
                new { x = 480f, y = 240f, range = 0.5f, ax = 3f, ay = 5f },
                new { x = 400f, y = 480f, range = 0.5f, ax = 0f, ay = 2.5f },
                new { x = 336f, y = 480f, range = 0.01f, ax = 0f, ay = 2.5f },
            };
            foreach (var c in cases)
            {
                using (var s = new UpdateManagerScope())
                {
                    UIKitInput.Reset();
                    GameObject go = s.scene.Make("Pan");
                    go.transform.localRotation = Quaternion.Euler(0f, 0f, 10f);
                    var pan = go.AddComponent<MousePanRotation>();
                    pan.range = c.range;
                    Time.timeScale = 0f;
                    for (int i = 0; i < 60; ++i)
                    {
                        UIKitInput.Frame();
                        UIKitInput.Mouse(c.x, c.y);
                        UIKitFrames.Step(0.1);
                    }
                    string what = "pointer " + c.x + "," + c.y + " range " + c.range;
                    Check.True(pan.range >= 0.1f, what + ": range at least 0.1");
                    Quaternion expected = Quaternion.Euler(0f, 0f, 10f) * Quaternion.Euler(c.ax, c.ay, 0f);
                    Check.Near(0.0, Quaternion.Angle(expected, go.transform.localRotation), 1e-2, what);
                }
            }
        }
    }
}
