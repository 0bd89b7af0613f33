using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    public static class UIKitInput
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Reset();
        // Screen pixels, origin bottom left; phases as the touch table's.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Finger(int finger, int phase, float x, float y, int tapCount);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Frame();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Mouse(float x, float y);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetKey(int code, bool down);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Joystick(int axis, float value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Scroll(float delta);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void StepPhysics();
    }

    // Writes every UI message its object receives, with the pointer being processed.
    public class UIEventRecorder : MonoBehaviour
    {
        public static List<string> log = new List<string>();

        void Add(string text) { log.Add(name + ":" + text + "@" + UICamera.activePointerId); }
        void OnUiHover(bool on) { Add("Hover(" + on + ")"); }
        void OnUiPress(bool on) { Add("Press(" + on + ")"); }
        void OnUiClick() { Add("Click"); }
        void OnUiDoubleClick() { Add("DoubleClick"); }
        void OnUiSelect(bool on) { Add("Select(" + on + ")"); }
        void OnUiDrag(Vector2 d) { Add("Drag(" + d.x.ToString("F0") + "," + d.y.ToString("F0") + ")"); }
        void OnUiDrop(GameObject go) { Add("Drop(" + (go != null ? go.name : "null") + ")"); }
        void OnUiText(string text) { Add("Text(" + text + ")"); }
        void OnUiScroll(float v) { Add("Scroll(" + v + ")"); }
        void OnUiKey(KeyCode key) { Add("Key(" + (int)key + ")"); }
        void OnUiTooltip(bool on) { Add("Tooltip(" + on + ")"); }
    }

    // Cameras looking down +z from z = -10 at one unit a pixel, boxes on their layers, the
    // input probe reset and the kit's statics as at start-up.
    public sealed class UIEventScene : IDisposable
    {
        public const int Layer = 8;
        readonly List<GameObject> mMade = new List<GameObject>();
        public UICamera eventCamera;

        public UIEventScene(int platform)
        {
            UICamera.ResetState();
            UIKitInput.Reset();
            UIEventRecorder.log.Clear();
            UIWidgetPanel.platformOverride = platform;
            eventCamera = MakeCamera("Event Camera", 0f, Layer);
        }

        public GameObject Make(string name)
        {
            var go = new GameObject(name);
            mMade.Add(go);
            return go;
        }

        public UICamera MakeCamera(string name, float depth, int layer)
        {
            GameObject go = Make(name);
            go.transform.position = new Vector3(0f, 0f, -10f);
            Camera cam = go.AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = Screen.height * 0.5f;
            cam.nearClipPlane = 0.1f;
            cam.farClipPlane = 100f;
            cam.depth = depth;
            cam.cullingMask = 1 << layer;
            return go.AddComponent<UICamera>();
        }

        // A box centred on a screen point (pixels from the bottom left) at a depth ahead of the cameras.
        public GameObject MakeBox(string name, float x, float y, float w, float h, float z = 0f, int layer = Layer)
        {
            GameObject go = Make(name);
            go.layer = layer;
            go.transform.position = new Vector3(x - Screen.width * 0.5f, y - Screen.height * 0.5f, z);
            BoxCollider box = go.AddComponent<BoxCollider>();
            box.size = new Vector3(w, h, 1f);
            go.AddComponent<UIEventRecorder>();
            return go;
        }

        public static float cx { get { return Screen.width * 0.5f; } }
        public static float cy { get { return Screen.height * 0.5f; } }

        // One frame as the player runs it: input, a fixed step (physics, then the hover refresh)
        // and the update of every event camera.
        public void Frame()
        {
            UIKitInput.Frame();
            UIKitInput.Mouse(mMouse.x, mMouse.y);
            UIKitInput.SetKey(323, mMouseDown);
            UIKitInput.StepPhysics();
            UICamera[] cams = UICamera.eventCameras.ToArray();
            foreach (UICamera c in cams)
                c.FixedUpdate();
            foreach (UICamera c in cams)
                c.Update();
        }

        Vector2 mMouse;
        bool mMouseDown;

        // The mouse and its left button in the coming frame.
        public void Mouse(float x, float y, bool down)
        {
            mMouse = new Vector2(x, y);
            mMouseDown = down;
        }

        public string Log()
        {
            string text = string.Join(" ", UIEventRecorder.log.ToArray());
            UIEventRecorder.log.Clear();
            return text;
        }

        public void Dispose()
        {
            for (int i = mMade.Count - 1; i >= 0; --i)
                if (mMade[i] != null)
                    KestoEngine.Object.DestroyImmediate(mMade[i]);
            UICamera.ResetState();
            UIWidgetPanel.platformOverride = -1;
            UIEventRecorder.log.Clear();
        }
    }

    public class UICameraTests
    {
        const int Began = 0, Moved = 1, Ended = 3;

        public static void TestFieldsAndStaticsStartAtTheirDefaults()
        {
            using (var scene = new UIEventScene(8))
            {
                UICamera c = scene.Make("Plain").AddComponent<UICamera>();
                Check.Equal("UiScrollAxis,UiVerticalAxis,UiHorizontalAxis", c.scrollAxis + "," + c.navigationVerticalAxis + "," + c.navigationHorizontalAxis);
                Check.Equal("4,10,40,40,1,-1", c.mouseDragDistance + "," + c.mouseClickDistance + "," + c.touchDragDistance + "," + c.touchClickDistance + "," + c.tooltipWait + "," + c.rayLength);
                Check.Equal("13,330,27,331", (int)c.confirmKey + "," + (int)c.confirmKeyAlt + "," + (int)c.backKey + "," + (int)c.backKeyAlt);
                Check.True(c.multiTouch && c.pressStaysOnTarget && c.nearestHitOnly && c.tooltipStaysOnTarget);
                Check.Equal(-1, (int)c.eventLayers, "no camera: the mask stays");
                Check.True(c.attachedCamera == null);
                Check.Equal(-1, UICamera.activePointerId);
                Check.True(UICamera.tooltipsEnabled && UICamera.mousePointers.Length == 3);
                Check.Equal(0, (int)UICamera.ClickPolicy.Never + (int)UICamera.ClickPolicy.Always - 1 + (int)UICamera.ClickPolicy.UnlessDragged - 2);
                UICamera.MouseOrTouch t = UICamera.GetTouchPointer(7);
                Check.True(t.isNew && t.clickPolicy == UICamera.ClickPolicy.Always);
                Check.True(UICamera.GetTouchPointer(7) == t, "stored under its id");
                UICamera.ReleaseTouchPointer(7);
                Check.True(UICamera.GetTouchPointer(7) != t);
            }
        }

        public static void TestAwakeFollowsThePlatform()
        {
            // platform, mouse, touch, keyboard, controller, editor
            object[][] rows = {
                new object[] { 8, false, true, false, false, false },
                new object[] { 11, false, true, true, true, false },
                new object[] { 9, false, false, false, true, false },
                new object[] { 10, false, false, false, true, false },
                new object[] { 7, true, true, true, true, true },
                new object[] { 0, true, true, true, true, true },
                new object[] { 2, true, true, true, true, false },
            };
            foreach (object[] row in rows)
            {
                using (var scene = new UIEventScene((int)row[0]))
                {
                    UICamera c = scene.eventCamera;
                    string got = c.mouseInput + "," + c.touchInput + "," + c.keyboardInput + "," + c.controllerInput + "," + c.runningInEditor;
                    Check.Equal(row[1] + "," + row[2] + "," + row[3] + "," + row[4] + "," + row[5], got, "platform " + row[0]);
                    Check.Equal(0, c.attachedCamera.eventMask);
                    Check.Equal(1 << UIEventScene.Layer, (int)c.eventLayers, "the culling mask");
                }
            }
        }

        public static void TestATouchPressedAndReleasedInOneFrameClicks()
        {
            using (var scene = new UIEventScene(8))
            {
                GameObject a = scene.MakeBox("A", UIEventScene.cx, UIEventScene.cy, 20, 20);
                // The state machine given both at once.
                UICamera.activePointerId = 4;
                UICamera.activePointer = UICamera.GetTouchPointer(4);
                UICamera.activePointer.hoverTarget = a;
                scene.eventCamera.AdvancePointer(true, true);
                Check.Equal("A:Press(True)@4 A:Press(False)@4 A:Select(True)@4 A:Click@4", scene.Log());
                Check.True(UICamera.focusedObject == a && UICamera.activePointer.pressTarget == null);
                UICamera.ReleaseTouchPointer(4);
                UICamera.focusedObject = null;
                scene.Log();

                // Through the touch table, which reports the end of a touch begun in the same
                // frame one frame later.
                UIKitInput.Finger(0, Began, UIEventScene.cx, UIEventScene.cy, 1);
                UIKitInput.Finger(0, Ended, UIEventScene.cx, UIEventScene.cy, 1);
                scene.Frame();
                Check.Equal("A:Press(True)@0", scene.Log());
                scene.Frame();
                Check.Equal("A:Press(False)@0 A:Select(True)@0 A:Click@0", scene.Log());
                Check.True(UICamera.activeEventCamera == null, "cleared after the update");
                Check.Equal(0, UICamera.touchPointers.Count, "the record ends with its touch");
            }
        }

        // A press on A (x -10..10) near B (x 10.5..30), moved and released.
        public static void TestMousePressesByTheirMovement()
        {
            object[][] rows = {
                new object[] { 0f, 6f, "A:Hover(True)@-3 A:Press(True)@-1 A:Drag(6,0)@-1 A:Press(False)@-1 A:Hover(True)@-1 A:Select(True)@-1 A:Click@-1" },
                new object[] { -9f, 12f, "A:Hover(True)@-3 A:Press(True)@-1 A:Drag(12,0)@-1 A:Press(False)@-1 A:Hover(True)@-1 A:Select(True)@-1" },
                new object[] { 0f, 12f, "A:Hover(True)@-3 A:Press(True)@-1 A:Drag(12,0)@-1 A:Hover(False)@-3 A:Press(False)@-1 B:Drop(A)@-1 B:Hover(True)@-3" },
                new object[] { 8f, 3f, "A:Hover(True)@-3 A:Press(True)@-1 A:Hover(False)@-3 A:Press(False)@-1 A:Select(True)@-1 A:Click@-1 B:Hover(True)@-3" },
            };
            foreach (object[] row in rows)
            {
                using (var scene = new UIEventScene(2))
                {
                    float x = UIEventScene.cx + (float)row[0];
                    float y = UIEventScene.cy;
                    scene.MakeBox("A", UIEventScene.cx, y, 20, 20);
                    scene.MakeBox("B", UIEventScene.cx + 20.25f, y, 19.5f, 20);
                    scene.Mouse(x, y, false);
                    scene.Frame();
                    scene.Mouse(x, y, true);
                    scene.Frame();
                    scene.Mouse(x + (float)row[1], y, true);
                    scene.Frame();
                    scene.Mouse(x + (float)row[1], y, false);
                    scene.Frame();
                    Check.Equal((string)row[2], scene.Log(), "from " + row[0] + " moved " + row[1]);
                    Check.Equal(0, UICamera.pressingPointerCount + UICamera.draggingPointerCount);
                }
            }
        }

        public static void TestATouchMoved60PixelsDragsAndStillClicks()
        {
            using (var scene = new UIEventScene(8))
            {
                scene.MakeBox("C", UIEventScene.cx, UIEventScene.cy, 100, 20);
                UIKitInput.Finger(0, Began, UIEventScene.cx - 30, UIEventScene.cy, 1);
                scene.Frame();
                Check.Equal(1, UICamera.pressingPointerCount);
                UIKitInput.Finger(0, Moved, UIEventScene.cx + 30, UIEventScene.cy, 1);
                scene.Frame();
                Check.Equal(1, UICamera.draggingPointerCount);
                UIKitInput.Finger(0, Ended, UIEventScene.cx + 30, UIEventScene.cy, 1);
                scene.Frame();
                Check.Equal("C:Press(True)@0 C:Drag(60,0)@0 C:Press(False)@0 C:Select(True)@0 C:Click@0", scene.Log());
                Check.Equal(0, UICamera.pressingPointerCount);
            }
        }

        static void MouseClick(UIEventScene scene, float x, float y)
        {
            scene.Mouse(x, y, true);
            scene.Frame();
            scene.Mouse(x, y, false);
            scene.Frame();
        }

        public static void TestDoubleClicksWithin035Seconds()
        {
            foreach (double gap in new double[] { 0.3, 0.35 })
            {
                using (var scene = new UIEventScene(2))
                {
                    scene.MakeBox("A", UIEventScene.cx, UIEventScene.cy, 20, 20);
                    // A first click never pairs, however soon after start-up.
                    UIKitClock.Advance(0.1);
                    MouseClick(scene, UIEventScene.cx, UIEventScene.cy);
                    Check.Equal(-1, scene.Log().IndexOf("DoubleClick"), "the first click");
                    UIKitClock.Advance(gap);
                    MouseClick(scene, UIEventScene.cx, UIEventScene.cy);
                    string log = scene.Log();
                    Check.Equal(gap < 0.35 ? "A:Press(True)@-1 A:Press(False)@-1 A:Hover(True)@-1 A:Click@-1 A:DoubleClick@-1"
                                           : "A:Press(True)@-1 A:Press(False)@-1 A:Hover(True)@-1 A:Click@-1", log, "gap " + gap);
                }
            }
        }

        public static void TestATapCountOfTwoDoubleClicks()
        {
            using (var scene = new UIEventScene(8))
            {
                scene.MakeBox("A", UIEventScene.cx, UIEventScene.cy, 20, 20);
                UIKitInput.Finger(0, Began, UIEventScene.cx, UIEventScene.cy, 2);
                scene.Frame();
                UIKitInput.Finger(0, Ended, UIEventScene.cx, UIEventScene.cy, 2);
                scene.Frame();
                Check.Equal("A:Press(True)@0 A:Press(False)@0 A:Select(True)@0 A:Click@0 A:DoubleClick@0", scene.Log());
            }
        }

        public static void TestWithoutMultiTouchOnlyTheFirstTouchCountsAsPointerOne()
        {
            using (var scene = new UIEventScene(8))
            {
                scene.eventCamera.multiTouch = false;
                scene.MakeBox("A", UIEventScene.cx, UIEventScene.cy, 20, 20);
                scene.MakeBox("B", UIEventScene.cx + 40, UIEventScene.cy, 20, 20);
                UIKitInput.Finger(0, Began, UIEventScene.cx, UIEventScene.cy, 1);
                UIKitInput.Finger(1, Began, UIEventScene.cx + 40, UIEventScene.cy, 1);
                scene.Frame();
                Check.Equal("A:Press(True)@1", scene.Log());
                Check.Equal(1, UICamera.touchPointers.Count);
            }
        }

        public static void TestAnAxisHeldAt08StepsEveryQuarterSecond()
        {
            using (var scene = new UIEventScene(2))
            {
                GameObject a = scene.MakeBox("A", UIEventScene.cx, UIEventScene.cy, 20, 20);
                UICamera.focusedObject = a;
                Check.Equal("A:Hover(True)@-1 A:Select(True)@-1", scene.Log(), "selected and highlighted for the controller");
                UIKitInput.Joystick(1, 0.8f);
                UIKitInput.Joystick(0, -0.9f);
                for (int i = 0; i < 7; ++i)
                {
                    scene.Frame();
                    UIKitClock.Advance(0.1);
                }
                Check.Equal("A:Key(273)@-100 A:Key(273)@-100 A:Key(273)@-100", scene.Log(), "one shared step every 0.25 s");

                // Keys without a text entry: W is up, tab and escape go to the selection.
                UIKitInput.Joystick(1, 0f);
                UIKitInput.Joystick(0, 0f);
                UIKitInput.Frame();
                UIKitInput.SetKey((int)KeyCode.W, true);
                UIKitInput.SetKey((int)KeyCode.Tab, true);
                scene.eventCamera.Update();
                Check.Equal("A:Key(273)@-100 A:Key(9)@-100", scene.Log());
                Check.False(UICamera.textInputFocused);
            }
        }

        public static void TestAPressTransfersWhenItDoesNotStayOnTarget()
        {
            using (var scene = new UIEventScene(8))
            {
                scene.eventCamera.pressStaysOnTarget = false;
                scene.MakeBox("A", UIEventScene.cx, UIEventScene.cy, 20, 20);
                scene.MakeBox("B", UIEventScene.cx + 20.25f, UIEventScene.cy, 19.5f, 20);
                UIKitInput.Finger(0, Began, UIEventScene.cx + 8, UIEventScene.cy, 1);
                scene.Frame();
                UIKitInput.Finger(0, Moved, UIEventScene.cx + 12, UIEventScene.cy, 1);
                scene.Frame();
                UIKitInput.Finger(0, Ended, UIEventScene.cx + 12, UIEventScene.cy, 1);
                scene.Frame();
                Check.Equal("A:Press(True)@0 A:Press(False)@0 B:Press(True)@0 B:Press(False)@0 B:Select(True)@0 B:Click@0", scene.Log());
            }
        }

        public static void TestRaycastsPassOverClippedHitsAndForeignViewports()
        {
            using (var scene = new UIEventScene(8))
            {
                // The nearer box under a panel that clips its point away.
                UIWidgetPanel panel = scene.Make("Panel").AddComponent<UIWidgetPanel>();
                panel.gameObject.layer = UIEventScene.Layer;
                panel.clipping = UIClipMode.Hard;
                panel.clipArea = new Vector4(50f, 50f, 10f, 10f);
                GameObject near = scene.MakeBox("Near", UIEventScene.cx, UIEventScene.cy, 20, 20, -2f);
                near.transform.parent = panel.transform;
                GameObject far = scene.MakeBox("Far", UIEventScene.cx, UIEventScene.cy, 20, 20, 2f);
                scene.MakeBox("Other Layer", UIEventScene.cx, UIEventScene.cy, 20, 20, -4f, 9);
                UIKitInput.StepPhysics();
                Vector3 centre = new Vector3(UIEventScene.cx, UIEventScene.cy, 0f);
                RaycastHit hit = new RaycastHit();
                Check.True(UICamera.RaycastUI(centre, ref hit));
                Check.True(hit.collider.gameObject == far, "the clipped nearer hit passed over");
                Check.True(UICamera.activeCamera == scene.eventCamera.attachedCamera);

                scene.eventCamera.nearestHitOnly = false;
                Check.True(UICamera.RaycastUI(centre, ref hit));
                Check.True(hit.collider.gameObject == near, "the single physics hit, untested");
                scene.eventCamera.nearestHitOnly = true;

                scene.eventCamera.rayLength = 9.5f;
                Check.False(UICamera.RaycastUI(centre, ref hit), "the far box beyond the ray");
                Check.True(hit.collider == null, "a miss leaves the record zeroed");
                scene.eventCamera.rayLength = -1f;

                scene.eventCamera.attachedCamera.rect = new Rect(0.6f, 0f, 0.4f, 1f);
                Check.False(UICamera.RaycastUI(centre, ref hit), "outside the camera's viewport");
                scene.eventCamera.attachedCamera.rect = new Rect(0f, 0f, 1f, 1f);

                scene.eventCamera.enabled = false;
                Check.False(UICamera.RaycastUI(centre, ref hit), "a disabled camera is skipped");
                Check.True(UICamera.primaryEventCamera == null);
            }
        }

        public static void TestTwoCamerasByDepth()
        {
            using (var scene = new UIEventScene(8))
            {
                UICamera high = scene.MakeCamera("High", 5f, 10);
                Check.True(UICamera.eventCameras[0] == high && UICamera.eventCameras[1] == scene.eventCamera);
                Check.True(UICamera.primaryEventCamera == high && UICamera.primaryCamera == high.attachedCamera);
                Check.True(high.IsActiveEventCamera && !scene.eventCamera.IsActiveEventCamera);
                scene.MakeBox("Low Box", UIEventScene.cx, UIEventScene.cy, 20, 20, -3f);
                GameObject highBox = scene.MakeBox("High Box", UIEventScene.cx, UIEventScene.cy, 20, 20, 3f, 10);
                UIKitInput.StepPhysics();
                RaycastHit hit = new RaycastHit();
                Check.True(UICamera.RaycastUI(new Vector3(UIEventScene.cx, UIEventScene.cy, 0f), ref hit));
                Check.True(hit.collider.gameObject == highBox && UICamera.activeCamera == high.attachedCamera, "the depth-5 camera first");

                Check.True(UICamera.EventCameraForLayer(8) == scene.eventCamera);
                Check.True(UICamera.EventCameraForLayer(10 + 32) == high, "layers taken modulo 32");
                Check.True(UICamera.EventCameraForLayer(11) == null);

                // Only the primary camera processes input.
                UIKitInput.Finger(0, Began, UIEventScene.cx, UIEventScene.cy, 1);
                UIKitInput.Frame();
                scene.eventCamera.Update();
                Check.Equal("", scene.Log());
                high.Update();
                Check.Equal("High Box:Press(True)@0", scene.Log());

                // A selection no event camera renders is stored without messages.
                GameObject stray = scene.MakeBox("Stray", 0, 0, 1, 1, 0f, 11);
                UICamera.focusedObject = stray;
                Check.True(UICamera.focusedObject == stray);
                Check.Equal("", scene.Log());
            }
        }

        public static void TestHighlightsCountTheirReasonsAndTheMirrorHearsAll()
        {
            using (var scene = new UIEventScene(8))
            {
                GameObject a = scene.MakeBox("A", 0, 0, 1, 1);
                UICamera.SetHighlight(a, true);
                UICamera.SetHighlight(a, true);
                UICamera.SetHighlight(a, false);
                Check.Equal("A:Hover(True)@-1", scene.Log(), "one hover for two reasons");
                Check.True(UICamera.HasHighlight(a));
                UICamera.SetHighlight(a, false);
                Check.Equal("A:Hover(False)@-1", scene.Log());
                Check.False(UICamera.HasHighlight(a));
                UICamera.SetHighlight(a, false);
                UICamera.SetHighlight(null, true);
                Check.Equal("", scene.Log(), "nothing for no entry or no target");

                GameObject mirror = scene.MakeBox("Mirror", 0, 0, 1, 1);
                UICamera.eventMirror = mirror;
                UICamera.SendUiMessage(a, UIEventNames.Click, null);
                UICamera.SendUiMessage(null, UIEventNames.Press, true);
                UICamera.SendUiMessage(mirror, UIEventNames.Press, false);
                Check.Equal("A:Click@-1 Mirror:Click@-1 Mirror:Press(True)@-1 Mirror:Press(False)@-1", scene.Log(), "a copy of each, once");

                GameObject gone = scene.MakeBox("Gone", 0, 0, 1, 1);
                UICamera.SetHighlight(gone, true);
                scene.Log();
                KestoEngine.Object.DestroyImmediate(gone);
                UICamera.SendUiMessage(gone, UIEventNames.Click, null);
                Check.Equal("Mirror:Click@-1", scene.Log(), "a destroyed target receives nothing");
                UICamera.SetHighlight(a, true);
                Check.Equal(1, UICamera.highlightTable.Count, "the destroyed entry pruned");
            }
        }

        public static void TestTheSelectionSetterOrder()
        {
            using (var scene = new UIEventScene(2))
            {
                GameObject a = scene.MakeBox("A", 0, 0, 1, 1);
                GameObject b = scene.MakeBox("B", 0, 0, 1, 1);
                UICamera.focusedObject = a;
                UICamera.focusedObject = a;
                UICamera.focusedObject = b;
                UICamera.focusedObject = null;
                Check.Equal("A:Hover(True)@-1 A:Select(True)@-1 A:Select(False)@-1 A:Hover(False)@-1 B:Hover(True)@-1 B:Select(True)@-1 B:Select(False)@-1 B:Hover(False)@-1", scene.Log());
                Check.True(UICamera.activeEventCamera == null);
            }
        }

        public static void TestTooltipsScrollDeleteAndTheBackKeyOnTheMouse()
        {
            using (var scene = new UIEventScene(2))
            {
                GameObject a = scene.MakeBox("A", UIEventScene.cx, UIEventScene.cy, 20, 20);
                scene.Mouse(UIEventScene.cx, UIEventScene.cy, false);
                scene.Frame();
                Check.Equal("A:Hover(True)@-3", scene.Log());
                UIKitClock.Advance(0.9);
                scene.Frame();
                Check.Equal("", scene.Log(), "not yet after 0.9 s");
                UIKitClock.Advance(0.2);
                scene.Frame();
                Check.Equal("A:Tooltip(True)@-3", scene.Log(), "after resting 1 s");
                Check.True(scene.eventCamera.tooltipTarget == a && scene.eventCamera.tooltipDueTime == 0f);

                // The scroll wheel goes to the hovered object.
                UIKitInput.Frame();
                UIKitInput.Scroll(0.5f);
                scene.eventCamera.Update();
                Check.Equal("A:Scroll(0.5)@-3", scene.Log());

                // A press hides the tooltip; the click selects.
                MouseClick(scene, UIEventScene.cx, UIEventScene.cy);
                Check.Equal("A:Tooltip(False)@-1 A:Press(True)@-1 A:Press(False)@-1 A:Hover(True)@-1 A:Select(True)@-1 A:Click@-1", scene.Log());
                Check.True(scene.eventCamera.tooltipTarget == null);

                // Delete types its marker to the selection; escape goes to it as a key and, with
                // the mouse, ends the selection first.
                UIKitInput.Frame();
                UIKitInput.SetKey((int)KeyCode.Delete, true);
                scene.eventCamera.Update();
                Check.Equal("A:Text(" + UIEventNames.UiDeleteText + ")@-3", scene.Log());
                UIKitInput.SetKey((int)KeyCode.Delete, false);
                UIKitInput.Frame();
                UIKitInput.SetKey((int)KeyCode.Escape, true);
                scene.eventCamera.Update();
                Check.Equal("A:Select(False)@-3 A:Hover(False)@-3", scene.Log(), "the setter's order; no key without a selection");
                Check.True(UICamera.focusedObject == null && !UICamera.textInputFocused);
                Check.True(UICamera.HasHighlight(a) == false);
            }
        }

        public static void TestThePanelTakesTheEventCameraOfItsLayer()
        {
            using (var scene = new UIEventScene(8))
            {
                // Another camera renders the layer too, over the whole screen; the event camera
                // only its left half, 64 pixels wide: a full-screen clip spans x -32..32.
                GameObject other = scene.Make("Other Camera");
                Camera plain = other.AddComponent<Camera>();
                plain.cullingMask = 1 << UIEventScene.Layer;
                scene.eventCamera.attachedCamera.rect = new Rect(0f, 0f, 0.5f, 1f);
                UIWidgetPanel panel = scene.Make("Panel").AddComponent<UIWidgetPanel>();
                panel.gameObject.layer = UIEventScene.Layer;
                panel.clipping = UIClipMode.Hard;
                panel.clipArea = Vector4.zero;
                // The first update finds the camera after deriving its clip; the next derives it again.
                panel.Refresh();
                UIKitClock.Advance(0.1);
                panel.Refresh();
                Check.True(panel.IsVisible(new Vector3(30f, 0f, 0f)) && !panel.IsVisible(new Vector3(40f, 0f, 0f)),
                    "clipped to the event camera's pixel width");
            }
        }
    }
}
