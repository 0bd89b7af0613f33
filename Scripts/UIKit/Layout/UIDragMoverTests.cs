using KestoEngine;

namespace KestoEngineTests
{
    public class UIDragMoverTests
    {
        static Camera MakeCamera(UIKitTestScene scene)
        {
            UIKitTime.SetScreenSize(480, 320);
            GameObject go = scene.Make("Camera");
            go.transform.position = new Vector3(0f, 0f, -10f);
            Camera cam = go.AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 160f;
            cam.nearClipPlane = 0.1f;
            cam.farClipPlane = 100f;
            UICamera.activeCamera = cam;
            return cam;
        }

        static UICamera.MouseOrTouch PointerAt(Vector2 screen)
        {
            var p = new UICamera.MouseOrTouch();
            p.position = screen;
            UICamera.activePointer = p;
            UICamera.activePointerId = 1;
            UICamera.lastRaycastHit.point = new Vector3(screen.x - 240f, screen.y - 160f, 0f);
            return p;
        }

        public static void TestTheMoverWithoutAPanelMovesButDoesNotGlide()
        {
            using (var scene = new UIKitTestScene())
            {
                MakeCamera(scene);
                GameObject target = scene.Make("Card");
                UIDragMover mover = target.AddComponent<UIDragMover>();
                mover.dragTarget = target.transform;
                mover.keepInsidePanel = true;
                mover.dragAxes = new Vector3(1f, 0f, 1f);
                UICamera.MouseOrTouch p = PointerAt(new Vector2(240f, 160f));
                mover.Press(true);
                Check.False(mover.keepInsidePanel, "no panel: switched off at the first press");
                p.position = new Vector2(260f, 190f);
                mover.Drag(new Vector2(20f, 30f));
                Check.True(p.clickPolicy == UICamera.ClickPolicy.UnlessDragged);
                Check.Near(20.0, target.transform.position.x, 1e-4);
                Check.Same(0f, target.transform.position.y, "the locked axis stays");
                Check.True(mover.glideVelocity.x > 0f, "momentum gathered");
                mover.Press(false);
                Vector3 released = target.transform.position;
                for (int i = 0; i < 10; ++i)
                {
                    UIKitClock.Advance(0.05);
                    mover.RunUpdate();
                }
                Check.Equal(released, target.transform.position, "no glide without a panel");

                // No target: nothing happens.
                UIDragMover idle = scene.Make("Idle").AddComponent<UIDragMover>();
                idle.Press(true);
                idle.Drag(Vector2.one);
                idle.RunUpdate();
            }
        }

        public static void TestTheMoverInAPanelGlidesAndCoastHoldsAtTheEdge()
        {
            using (var scene = new UIKitTestScene())
            {
                MakeCamera(scene);
                UIWidgetPanel panel = scene.MakePanel("Window");
                panel.clipping = UIClipMode.Hard;
                panel.clipArea = new Vector4(0f, 0f, 200f, 200f);
                TestQuadWidget card = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(40f, 40f, 1f));
                card.transform.localPosition = Vector3.zero;
                UIDragMover mover = card.gameObject.AddComponent<UIDragMover>();
                mover.dragTarget = card.transform;
                mover.keepInsidePanel = true;
                mover.dragInertia = UIDragMover.DragInertia.Coast;
                UICamera.MouseOrTouch p = PointerAt(new Vector2(240f, 160f));
                mover.Press(true);
                p.position = new Vector2(400f, 160f);
                mover.Drag(new Vector2(160f, 0f));
                Check.Near(80.0, card.transform.localPosition.x, 1e-3, "held at the right edge: 100 - 20");
                Check.Same(0f, mover.glideVelocity.x, "momentum cleared");
                p.position = new Vector2(380f, 160f);
                mover.Drag(new Vector2(-20f, 0f));
                Check.Near(60.0, card.transform.localPosition.x, 1e-3);
                mover.Press(false);
                float x = card.transform.localPosition.x;
                UIKitClock.Advance(0.05);
                mover.RunUpdate();
                Check.True(card.transform.localPosition.x < x, "glides on inside a panel");
            }
        }

        public static void TestThePanNeedsARootAndScalesByTheScreenRoot()
        {
            using (var scene = new UIKitTestScene())
            {
                Camera cam = MakeCamera(scene);
                LogProbe.Clear();
                UICameraPan pan = cam.gameObject.AddComponent<UICameraPan>();
                Check.Equal(1, LogProbe.Count(UITools.HierarchyPath(cam.gameObject) + UICameraPan.UiPanNoBoundsRoot), "the missing-root error");
                Check.False(pan.enabled);
                Vector3 start = cam.transform.localPosition;
                pan.HandlePress(true);
                pan.HandleDrag(new Vector2(5f, 5f));
                pan.HandleDrag(new Vector2(5f, 5f));
                pan.HandlePress(false);
                Check.Equal(start, cam.transform.localPosition, "nothing moves without a root");
            }
        }

        public static void TestThePanIgnoresTheFirstStepAndScalesByTheRoot()
        {
            using (var scene = new UIKitTestScene())
            {
                Camera cam = MakeCamera(scene);
                UIScreenRoot root = scene.Make("Root").AddComponent<UIScreenRoot>();
                cam.transform.parent = root.transform;
                cam.transform.localPosition = new Vector3(0f, 0f, -10f);
                UICameraPan pan = cam.gameObject.AddComponent<UICameraPan>();
                pan.boundsRoot = scene.Make("Empty bounds").transform;
                pan.enabled = true;
                pan.RunStart();
                float factor = root.pixelScaleFactor;
                pan.HandlePress(true);
                pan.HandleDrag(new Vector2(10f, 4f));
                Check.Equal(new Vector3(0f, 0f, -10f), cam.transform.localPosition, "the first step is ignored");
                pan.HandleDrag(new Vector2(10f, 4f));
                Check.Near(-10.0 * factor, cam.transform.localPosition.x, 1e-4, "against the finger, times the pixel factor");
                Check.Near(-4.0 * factor, cam.transform.localPosition.y, 1e-4);
                Check.Near(-10.0 * factor * 0.35 * 0.67, pan.glideVelocity.x, 1e-4);
                pan.HandlePress(false);
                float x = cam.transform.localPosition.x;
                UIKitClock.Advance(0.05);
                pan.RunUpdate();
                UIKitClock.Advance(0.05);
                pan.RunUpdate();
                Check.True(cam.transform.localPosition.x < x, "glides on; an empty root never holds it");
                Check.True(cam.GetComponent<SpringPosition>() == null, "nothing to spring back to");

                // The wheel: reversing drops the pending amount.
                pan.wheelFactor = 1f;
                pan.HandleWheel(0.5f);
                pan.HandleWheel(-0.25f);
                pan.HandlePress(true);
                pan.HandlePress(false);
            }
        }

        // Coast holds the view over the bounds during the drag: 600 x 400 of widgets under a view
        // of 480 x 320 leave the camera 60 either way.
        public static void TestThePanHoldsTheViewOverItsBounds()
        {
            using (var scene = new UIKitTestScene())
            {
                Camera cam = MakeCamera(scene);
                GameObject bounds = scene.Make("Map");
                GameObject tile = scene.Make("Map Tile");
                tile.transform.parent = bounds.transform;
                tile.AddComponent<TestQuadWidget>();
                tile.transform.localScale = new Vector3(600f, 400f, 1f);
                UICameraPan pan = cam.gameObject.AddComponent<UICameraPan>();
                pan.boundsRoot = bounds.transform;
                pan.enabled = true;
                pan.dragInertia = UIScrollArea.DragInertia.Coast;
                pan.RunStart();
                pan.HandlePress(true);
                pan.HandleDrag(new Vector2(-1f, 0f));
                pan.HandleDrag(new Vector2(-100f, 0f));
                Check.Near(60.0, cam.transform.position.x, 1e-3, "held at the map's right edge");
                Check.Equal(Vector2.zero, pan.glideVelocity, "its momentum cleared");
                pan.HandleDrag(new Vector2(30f, 20f));
                Check.Near(30.0, cam.transform.position.x, 1e-3, "free inside");
                Check.Near(-20.0, cam.transform.position.y, 1e-3);
            }
        }

        // The inputs hand their object's events to the component above them, only while enabled.
        public static void TestTheInputsForwardTheirEvents()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Area");
                UIScrollArea area = panel.gameObject.AddComponent<UIScrollArea>();
                area.wheelFactor = 1f;
                GameObject item = scene.Make("Item");
                item.transform.parent = panel.transform;
                UIScrollAreaInput input = item.AddComponent<UIScrollAreaInput>();
                input.RunStart();
                Check.True(input.scrollArea == area, "found above");
                item.SendMessage("OnUiScroll", 0.5f);
                Check.Same(0.5f, area.wheelAmount);
                input.enabled = false;
                item.SendMessage("OnUiScroll", 0.5f);
                Check.Same(0.5f, area.wheelAmount, "a disabled input forwards nothing");

                GameObject legacy = scene.Make("Legacy");
                legacy.transform.parent = panel.transform;
                GameObject other = scene.Make("Other");
                other.transform.parent = legacy.transform;
                UIScrollAreaInput old = other.AddComponent<UIScrollAreaInput>();
                old.legacySource = legacy.transform;
                old.RunAwake();
                Check.True(old.scrollArea == area && old.legacySource == null, "the legacy reference searched upwards");
                Check.True(legacy.GetComponent<UIScrollArea>() == null, "and nothing added");

                Camera cam = MakeCamera(scene);
                UICameraPan pan = cam.gameObject.AddComponent<UICameraPan>();
                pan.boundsRoot = scene.Make("Bounds").transform;
                pan.enabled = true;
                pan.wheelFactor = 1f;
                GameObject map = scene.Make("Map");
                map.transform.parent = cam.transform;
                UICameraPanInput panInput = map.AddComponent<UICameraPanInput>();
                panInput.RunStart();
                Check.True(panInput.cameraPan == pan);
                map.SendMessage("OnUiPress", true);
                map.SendMessage("OnUiDrag", new Vector2(1f, 1f));
                map.SendMessage("OnUiDrag", new Vector2(-10f, 0f));
                Check.Near(10.0, cam.transform.localPosition.x, 1e-4, "drags reach the pan, the first ignored");
            }
        }
    }
}
