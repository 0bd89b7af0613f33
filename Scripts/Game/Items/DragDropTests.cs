using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public static class DragDropTests
    {
        // The event camera's last hit, as its rays would leave it.
        static void SetLastHit(Collider collider, Vector3 point, Vector3 normal)
        {
            object hit = new RaycastHit();
            typeof(RaycastHit).GetField("m_Collider", BindingFlags.Instance | BindingFlags.NonPublic).SetValue(hit, collider);
            var h = (RaycastHit)hit;
            h.point = point;
            h.normal = normal;
            UICamera.lastRaycastHit = h;
        }

        sealed class Board : System.IDisposable
        {
            public readonly UIKitTestScene scene = new UIKitTestScene();
            public readonly UICamera eventCamera;
            public readonly Transform root, shelf;
            public readonly GameObject card;
            public readonly DraggableItem item;

            public Board()
            {
                UIKitFrame.KeepDelayedCalls();
                UICamera.ResetState();
                GameObject cam = scene.Make("Camera");
                cam.AddComponent<Camera>();
                eventCamera = cam.AddComponent<UICamera>();
                UICamera.activeEventCamera = eventCamera;
                UICamera.activePointerId = -1;
                root = scene.Make("DragRoot").AddComponent<DragDropRoot>().transform;
                root.position = new Vector3(0f, 0f, -5f);
                shelf = scene.Make("Shelf").transform;
                shelf.position = new Vector3(100f, 0f, 3f);
                card = scene.Make("Card");
                card.transform.parent = shelf;
                card.transform.localPosition = new Vector3(10f, 20f, 7f);
                card.AddComponent<BoxCollider>();
                item = card.AddComponent<DraggableItem>();
            }

            public void Press(bool down) { card.SendMessage(UIEventNames.Press, down); }
            public void Drag(float x, float y) { card.SendMessage(UIEventNames.Drag, new Vector2(x, y)); }

            public void Dispose()
            {
                UICamera.ResetState();
                scene.Dispose();
            }
        }

        public static void TestReleasingOverNothingReturnsToTheOldParent()
        {
            using (var b = new Board())
            {
                b.eventCamera.pressStaysOnTarget = false;
                b.Press(true);
                Check.False(b.card.collider.enabled, "the collider is off while pressed");
                Check.True(b.eventCamera.pressStaysOnTarget, "the press stays with the card");
                b.Drag(1f, 1f);
                Check.True(b.card.transform.parent == b.root, "dragged under the root");
                Check.Equal(0f, b.card.transform.localPosition.z);
                Vector3 first = b.card.transform.localPosition;
                b.Drag(5f, -3f);
                Check.Equal(first + new Vector3(5f, -3f, 0f), b.card.transform.localPosition, "later drags move");
                Vector3 world = b.card.transform.position;
                SetLastHit(null, Vector3.zero, Vector3.zero);
                b.Press(false);
                Check.True(b.card.transform.parent == b.shelf, "back to the old parent");
                Check.Equal(world, b.card.transform.position, "where the drag left it");
                Check.True(b.card.collider.enabled);
                Check.False(b.eventCamera.pressStaysOnTarget, "switched off by the card that switched it on");

                // A press that found it on leaves it on.
                b.eventCamera.pressStaysOnTarget = true;
                b.Press(true);
                b.Press(false);
                Check.True(b.eventCamera.pressStaysOnTarget);

                // Other mouse buttons do not drag; neither does a disabled item.
                UICamera.activePointerId = -2;
                b.Drag(1f, 1f);
                Check.True(b.card.transform.parent == b.shelf, "the right button");
                UICamera.activePointerId = 0;
                b.item.enabled = false;
                b.Drag(1f, 1f);
                Check.True(b.card.transform.parent == b.shelf, "disabled");
            }
        }

        public static void TestAPressWithoutADragStaysPut()
        {
            using (var b = new Board())
            {
                Vector3 local = b.card.transform.localPosition;
                SetLastHit(null, Vector3.zero, Vector3.zero);
                b.Press(true);
                b.Press(false);
                Check.True(b.card.transform.parent == b.shelf, "not detached to the scene root");
                Check.Equal(local, b.card.transform.localPosition);
            }
        }

        public static void TestReleasingIntoAContainer()
        {
            using (var b = new Board())
            {
                GameObject box = b.scene.Make("Box");
                box.transform.position = new Vector3(-50f, 0f, 9f);
                box.AddComponent<DropContainer>();
                var table = box.AddComponent<UITableLayout>();
                Collider boxCollider = box.AddComponent<BoxCollider>();
                b.Press(true);
                b.Drag(1f, 1f);
                b.Drag(1f, 1f);
                Vector3 world = b.card.transform.position;
                SetLastHit(boxCollider, Vector3.zero, Vector3.forward);
                b.Press(false);
                Check.True(b.card.transform.parent == box.transform, "into the container");
                Check.Equal(0f, b.card.transform.localPosition.z, "z reset");
                Check.Near(world.x, b.card.transform.position.x, 1e-3, "x kept");
                Check.True(table.pendingLayout, "the table lays out again");

                // A container inside a table: the table above is asked.
                GameObject inner = b.scene.Make("Inner");
                inner.transform.parent = box.transform;
                inner.AddComponent<DropContainer>();
                Collider innerCollider = inner.AddComponent<BoxCollider>();
                table.pendingLayout = false;
                b.Press(true);
                b.Drag(1f, 1f);
                SetLastHit(innerCollider, Vector3.zero, Vector3.forward);
                b.Press(false);
                Check.True(b.card.transform.parent == inner.transform);
                Check.True(table.pendingLayout, "found upwards");
            }
        }

        public static void TestReleasingOverASurfaceSpawnsThePrefab()
        {
            using (var b = new Board())
            {
                GameObject prefab = b.scene.Make("Marker");
                prefab.AddComponent<BoxCollider>();
                b.item.spawnPrefab = prefab;
                GameObject ground = b.scene.Make("Ground");
                var surface = ground.AddComponent<DropSurface>();
                Collider groundCollider = ground.AddComponent<BoxCollider>();
                var cases = new[] {
                    new { rotate = false, normal = new Vector3(1f, 0f, 0f), up = Vector3.up },
                    new { rotate = true, normal = new Vector3(1f, 0f, 0f), up = new Vector3(1f, 0f, 0f) },
                    new { rotate = true, normal = new Vector3(0f, 0f, -1f), up = new Vector3(0f, 0f, -1f) },
                };
                foreach (var c in cases)
                {
                    surface.rotatePlaced = c.rotate;
                    GameObject card = Object.Instantiate(b.card) as GameObject;
                    Vector3 point = new Vector3(3f, 4f, 5f);
                    SetLastHit(groundCollider, point, c.normal);
                    int before = ground.transform.childCount;
                    ground.SendMessage(UIEventNames.Drop, card);
                    Check.Equal(before + 1, ground.transform.childCount, "spawned under the surface");
                    Transform spawned = ground.transform.GetChild(before);
                    Check.Equal(point, spawned.position);
                    Vector3 up = spawned.up;
                    Check.True((up - c.up).magnitude < 1e-4, "up " + up + " for " + c.normal + " rotate " + c.rotate);
                    UIKitFrame.RunDelayedCalls();
                    Check.True(card == null, "the dragged object is destroyed");
                }
                // Something that is not draggable is ignored.
                GameObject stranger = b.scene.Make("Stranger");
                int count = ground.transform.childCount;
                ground.SendMessage(UIEventNames.Drop, stranger);
                Check.Equal(count, ground.transform.childCount);
                UIKitFrame.RunDelayedCalls();
                Check.True(stranger != null);
            }
        }
    }
}
