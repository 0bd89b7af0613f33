using System;
using System.Collections;
using KestoEngine;

namespace KestoEngineTests
{
    public static class TapMarkerTests
    {
        // A marker as the prefab has it: collider, click message, frame and mark sprites with
        // their frame animations, under a panel; and the grid.
        sealed class Fixture : IDisposable
        {
            public readonly UIKitTestScene scene = new UIKitTestScene();
            public readonly TapGrid grid;
            public readonly TapMarker marker;

            public Fixture()
            {
                UIKitFrame.KeepDelayedCalls();
                UIWidgetPanel panel = scene.MakePanel("Layout");
                grid = panel.gameObject.AddComponent<TapGrid>();
                GameObject go = new GameObject("Marker");
                go.transform.parent = panel.transform;
                go.AddComponent<BoxCollider>();
                go.AddComponent<UIMessageOnEvent>();
                foreach (string name in new[] { TapMarker.FrameChildName, TapMarker.MarkChildName })
                {
                    UISpriteWidget sprite = UITools.CreateWidget<UISpriteWidget>(go);
                    sprite.gameObject.name = name;
                    sprite.spriteName = "prefab_look";
                    sprite.gameObject.AddComponent<UISpriteFrameAnimation>();
                }
                marker = go.AddComponent<TapMarker>();
            }

            public GameObject Mark { get { return marker.transform.Find(TapMarker.MarkChildName).gameObject; } }
            public GameObject Frame { get { return marker.transform.Find(TapMarker.FrameChildName).gameObject; } }

            public void Dispose()
            {
                scene.Dispose();
            }
        }

        static Hashtable Table(int kind, int variant, int start, bool moves, int end, float pace, float lifetime)
        {
            Hashtable t = new Hashtable();
            t[TapMarkerData.KindKey] = kind;
            t[TapMarkerData.VariantKey] = variant;
            t[TapMarkerData.StartCellKey] = start;
            t[TapMarkerData.MovesKey] = moves;
            t[TapMarkerData.EndCellKey] = end;
            t[TapMarkerData.MoveValueKey] = pace;
            t[TapMarkerData.LifetimeKey] = lifetime;
            return t;
        }

        public static void TestInitPlacesAndDressesTheMarker()
        {
            var cases = new[] {
                new { kind = 0, variant = 2, cell = 5, sprite = TapMarker.CommonMarks[2][0], markPrefix = TapMarker.CommonMarks[2][1] },
                new { kind = 1, variant = 0, cell = 0, sprite = TapMarker.CommonMarks[0][0], markPrefix = TapMarker.CommonMarks[0][1] },
                new { kind = 2, variant = 3, cell = 11, sprite = TapMarker.HeavyMarks[3][0], markPrefix = TapMarker.HeavyMarks[3][1] },
                new { kind = 3, variant = 7, cell = 1, sprite = TapMarker.TwinMark[0], markPrefix = TapMarker.TwinMark[1] },
                new { kind = 4, variant = 0, cell = 2, sprite = TapMarker.HealMark[0], markPrefix = TapMarker.HealMark[1] },
                // A variant outside 0-3 keeps the prefab's look.
                new { kind = 0, variant = 4, cell = 3, sprite = "prefab_look", markPrefix = "" },
            };
            foreach (var c in cases)
            {
                using (var f = new Fixture())
                {
                    GameObject returned = f.marker.Init(Table(c.kind, c.variant, c.cell, false, 0, 100f, 1f), f.grid);
                    string what = "kind " + c.kind + " variant " + c.variant;
                    Check.True(returned == f.marker.gameObject, what);
                    Check.Equal((int)TapMarkerState.Running, f.marker.state, what);
                    Check.True(f.marker.transform.localPosition == f.grid.GetCellPosition(c.cell), what);
                    Check.True(((BoxCollider)f.marker.GetComponent(typeof(BoxCollider))).size == new Vector3(192f, 192f, 0f), what);
                    Check.True(f.Mark.transform.localScale == new Vector3(160f, 160f, 1f), what);
                    Check.Equal(TapMarker.FramePrefixes[c.kind], f.Frame.GetComponent<UISpriteFrameAnimation>().framePrefix, what);
                    Check.Equal(c.sprite, f.Mark.GetComponent<UISpriteWidget>().spriteName, what);
                    Check.Equal(c.markPrefix, f.Mark.GetComponent<UISpriteFrameAnimation>().framePrefix ?? "", what);
                    UIMessageOnEvent click = f.marker.GetComponent<UIMessageOnEvent>();
                    Check.True(click.messageTarget == f.marker.gameObject, what);
                    Check.Equal(TapMarker.TapMessage, click.messageName, what);
                    Check.Same(1f, f.marker.timeLeft, what);
                }
            }
        }

        public static void TestBadTablesFailInit()
        {
            using (var f = new Fixture())
            {
                Hashtable wrong = Table(0, 0, 5, false, 0, 1f, 1f);
                wrong[TapMarkerData.LifetimeKey] = 1.0;
                Check.Throws<InvalidCastException>(() => f.marker.Init(wrong, f.grid), "a double for a float");
                Check.Equal((int)TapMarkerState.Created, f.marker.state, "stopped at its data");
                Hashtable missing = Table(0, 0, 5, false, 0, 1f, 1f);
                missing.Remove(TapMarkerData.MovesKey);
                Check.Throws<NullReferenceException>(() => f.marker.Init(missing, f.grid));
                Check.Throws<IndexOutOfRangeException>(() => f.marker.Init(Table(5, 0, 5, false, 0, 1f, 1f), f.grid));
                Check.Throws<IndexOutOfRangeException>(() => f.marker.Init(Table(0, 0, 12, false, 0, 1f, 1f), f.grid));
            }
        }

        static int Tweens(GameObject go)
        {
            return go.GetComponents<MotionTween>().Length;
        }

        public static void TestGlideStartsOnceOnTheFirstRunningFrame()
        {
            using (var f = new Fixture())
            {
                f.marker.Init(Table(0, 0, 0, true, 3, 2000f, 2f), f.grid);
                Check.Equal(0, Tweens(f.marker.gameObject), "not in Init");
                UIKitFrames.Step(0.02);
                Check.True(f.marker.moveStarted);
                Check.Equal(1, Tweens(f.marker.gameObject), "one glide");
                UIKitFrames.Steps(30, 0.02);
                Check.True(Tweens(f.marker.gameObject) <= 1, "never a second");
                Check.Near(240.0, f.marker.transform.localPosition.x, 0.5, "arrived at cell 3 by its pace");
                Check.Near(260.0, f.marker.transform.localPosition.y, 0.5);
            }
            using (var f = new Fixture())
            {
                f.marker.Init(Table(0, 0, 0, false, 3, 2000f, 2f), f.grid);
                UIKitFrames.Steps(5, 0.02);
                Check.False(f.marker.moveStarted);
                Check.Equal(0, Tweens(f.marker.gameObject), "still markers never tween");
            }
        }

        public static void TestTimeOutDisablesThenRemoves()
        {
            using (var f = new Fixture())
            {
                f.marker.Init(Table(0, 0, 5, false, 0, 1f, 0.1f), f.grid);
                UIKitFrames.Steps(2, 0.05);
                Check.Equal((int)TapMarkerState.TimedOut, f.marker.state);
                Check.Same(0f, f.marker.timeLeft);
                Check.True(f.Mark.GetComponent<UIWidget>().enabled, "still shown in the frame it ran out");
                UIKitFrames.Step(0.05);
                Check.Equal((int)TapMarkerState.Done, f.marker.state);
                Check.False(f.Mark.GetComponent<UIWidget>().enabled);
                Check.False(f.Frame.GetComponent<UIWidget>().enabled);
                GameObject go = f.marker.gameObject;
                UIKitFrames.Steps(3, 0.05);
                Check.True(go != null, "kept for 0.2 s");
                UIKitFrames.Steps(3, 0.05);
                Check.True(go == null, "removed 0.2 s later");
                Check.False(f.marker.tapped);
            }
        }

        public static void TestTapsRateAndTurnOffTheMarker()
        {
            using (var f = new Fixture())
            {
                f.marker.Init(Table(0, 0, 5, false, 0, 1f, 1f), f.grid);
                UIKitFrames.Steps(4, 0.05);
                f.marker.SendMessage(TapMarker.TapMessage);
                Check.True(f.marker.tapped);
                Check.Equal(TapRating.FirstText, f.marker.rating.label, "at 0.2 of its life");
                Check.Same(1.2f, f.marker.rating.multiplier);
                Check.Equal((int)TapMarkerState.Done, f.marker.state);
                Check.False(f.marker.GetComponent<Collider>().enabled);
                Check.False(f.Mark.GetComponent<UIWidget>().enabled);
                Check.True(f.Frame.GetComponent<UIWidget>().enabled, "the frame stays");
            }
            using (var f = new Fixture())
            {
                f.marker.Init(Table(0, 0, 5, false, 0, 1f, 1f), f.grid);
                // A miss: the time is up but the marker not yet updated.
                f.marker.timeLeft = 0f;
                f.marker.OnTapped();
                Check.Equal(TapRating.MissText, f.marker.rating.label);
                Check.True(f.marker.GetComponent<Collider>().enabled, "a miss keeps the collider");
                Check.True(f.Mark.GetComponent<UIWidget>().enabled);
                Check.Equal((int)TapMarkerState.Done, f.marker.state);
            }
        }
    }
}
