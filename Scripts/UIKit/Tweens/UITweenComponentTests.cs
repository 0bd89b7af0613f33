using KestoEngine;

namespace KestoEngineTests
{
    public class UITweenComponentTests
    {
        public static void TestAPanelWinsOverWidgetsForAlpha()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                UIAlphaTween onPanel = UIAlphaTween.StartOn(panel.gameObject, 0f, 0.25f);
                Check.Same(0.25f, panel.alpha, "the panel's alpha");
                Check.Same(1f, w.alpha, "its widget's own stays");
                Check.False(onPanel.enabled, "a run of no length ends at once");

                w.color = new Color(1f, 0f, 0f, 1f);
                UIAlphaTween onWidget = UIAlphaTween.StartOn(w.gameObject, 0f, 0.5f);
                Check.Equal(new Color(1f, 0f, 0f, 0.5f), w.color, "r, g and b kept");
                Check.Same(1f, onWidget.startValue);

                UIAlphaTween bare = UIAlphaTween.StartOn(scene.Make("Nothing"), 0f, 0.5f);
                Check.Same(0f, bare.currentValue, "nothing to read");
            }
        }

        // The alpha and colour tweens clamp what a curve overshoots; the plain sums extrapolate.
        public static void TestCurveOvershootExtrapolatesOnlyThePlainSums()
        {
            using (var scene = new UIKitTestScene())
            {
                var overshoot = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 1.5f));
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(10, 10, 1));
                GameObject go = w.gameObject;

                UIAlphaTween alpha = UIAlphaTween.StartOn(go, 1f, 0.5f);
                alpha.endValue = 0f;
                alpha.startValue = 1f;
                alpha.shapeCurve = overshoot;
                alpha.Sample(1f, false);
                Check.Same(0f, w.alpha, "alpha clamps");

                UIColorTween color = UIColorTween.StartOn(go, 1f, Color.black);
                color.startValue = Color.white;
                color.shapeCurve = overshoot;
                color.Sample(1f, false);
                Check.Equal(Color.black, w.color, "colour clamps");

                UIPositionTween position = UIPositionTween.StartOn(go, 1f, new Vector3(10f, 0f, 0f));
                position.shapeCurve = overshoot;
                position.Sample(1f, false);
                Check.Near(15.0, go.transform.localPosition.x, 1e-4, "position extrapolates");

                UIScaleTween scale = UIScaleTween.StartOn(go, 1f, new Vector3(20f, 20f, 1f));
                scale.startValue = new Vector3(10f, 10f, 1f);
                scale.shapeCurve = overshoot;
                scale.Sample(1f, false);
                Check.Near(25.0, go.transform.localScale.x, 1e-4, "scale extrapolates");

                GameObject listener = scene.Make("Listener");
                listener.AddComponent<AudioSource>();
                UIVolumeTween volume = UIVolumeTween.StartOn(listener, 1f, 0.6f);
                volume.startValue = 0.2f;
                volume.shapeCurve = overshoot;
                volume.Sample(0.5f, false);
                Check.Near(0.2f + 0.4f * 0.75f, listener.audio.volume, 1e-4, "volume follows the sum");
            }
        }

        public static void TestTheCameraTweensBlendTheirLens()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject go = scene.Make("Camera");
                Camera cam = go.AddComponent<Camera>();
                cam.fieldOfView = 40f;
                cam.orthographicSize = 2f;
                UIFieldOfViewTween fov = UIFieldOfViewTween.StartOn(go, 1f, 60f);
                UIOrthoSizeTween size = UIOrthoSizeTween.StartOn(go, 1f, 4f);
                Check.Same(40f, fov.startValue);
                Check.Same(2f, size.startValue);
                fov.Sample(0.25f, false);
                size.Sample(0.5f, false);
                Check.Near(45.0, cam.fieldOfView, 1e-4);
                Check.Near(3.0, cam.orthographicSize, 1e-4);
                Check.Same(0f, UIFieldOfViewTween.StartOn(scene.Make("No Camera"), 1f, 10f).startValue, "no camera reads 0");
            }
        }

        public static void TestALightIsOnExactlyWhileBrighterThanBlack()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject go = scene.Make("Lamp");
                Light lamp = go.AddComponent<Light>();
                lamp.color = Color.white;
                UIColorTween tween = UIColorTween.StartOn(go, 1f, Color.black);
                Check.Equal(Color.white, tween.startValue, "a light's colour without a widget");
                // r + g + b against 0.01.
                object[][] cases = {
                    new object[] { new Color(0.003f, 0.003f, 0.003f, 1f), false },
                    new object[] { new Color(0.01f, 0f, 0f, 1f), false },
                    new object[] { new Color(0.02f, 0f, 0f, 1f), true },
                    new object[] { Color.black, false },
                    new object[] { new Color(0f, 0f, 0.5f, 1f), true },
                };
                foreach (object[] c in cases)
                {
                    tween.currentValue = (Color)c[0];
                    Check.Equal((bool)c[1], lamp.enabled, "colour " + c[0]);
                }
                UIColorTween none = UIColorTween.StartOn(scene.Make("Plain"), 0f, Color.red);
                Check.Equal(Color.black, none.currentValue, "nothing to colour reads black");
            }
        }

        public static void TestAnAudioSourcePlaysOnlyWhileItCanBeHeard()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject go = scene.Make("Music");
                GameObject child = scene.Make("Source");
                child.transform.parent = go.transform;
                AudioSource source = child.AddComponent<AudioSource>();
                source.volume = 1f;
                UIVolumeTween tween = UIVolumeTween.StartOn(go, 1f, 0f);
                Check.True(tween.targetSource == source, "a child's source when the object has none");
                float[] volumes = { 0.01f, 0.02f, 0f, 0.5f };
                bool[] on = { false, true, false, true };
                for (int i = 0; i < volumes.Length; ++i)
                {
                    tween.startValue = volumes[i];
                    tween.endValue = volumes[i];
                    tween.Sample(0.5f, false);
                    Check.Equal(on[i], source.enabled, "volume " + volumes[i]);
                }
            }
        }

        public static void TestAVolumeTweenWithoutASourceSaysSoOnce()
        {
            using (var scene = new UIKitTestScene())
            {
                LogProbe.Clear();
                UIVolumeTween tween = UIVolumeTween.StartOn(scene.Make("Silent"), 1f, 1f);
                tween.Sample(0.5f, false);
                tween.Sample(1f, true);
                Check.Equal(1, LogProbe.Count(UIVolumeTween.UiTweenNoAudioSource), "one error");
                Check.False(tween.enabled);
            }
        }

        public static void TestTheScaleTweenAsksTheTableAboveForALayout()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject top = scene.Make("Table");
                UITableLayout table = top.AddComponent<UITableLayout>();
                GameObject cell = scene.Make("Cell");
                cell.transform.parent = top.transform;
                UIScaleTween tween = UIScaleTween.StartOn(cell, 1f, new Vector3(2f, 2f, 2f));
                tween.refreshLayout = true;
                tween.Sample(0.5f, false);
                Check.Equal(new Vector3(1.5f, 1.5f, 1.5f), cell.transform.localScale);
                Check.True(table.pendingLayout, "the table lays out again");
                Check.True(tween.layoutTable == table);

                UIScaleTween lone = UIScaleTween.StartOn(scene.Make("Lone"), 1f, Vector3.zero);
                lone.refreshLayout = true;
                lone.Sample(0.5f, false);
                Check.False(lone.refreshLayout, "no table: the refresh is off for good");
            }
        }

        public static void TestPositionAndRotationRunOverStepsToTheirEnds()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject go = scene.Make("Mover");
                go.transform.localPosition = new Vector3(0f, 10f, 0f);
                UIPositionTween move = UIPositionTween.StartOn(go, 0.1f, new Vector3(10f, 10f, 0f));
                move.RunUpdate();
                float[] xs = { 2f, 4f, 6f, 8f, 10f };
                foreach (float x in xs)
                {
                    UIKitClock.Advance(0.02);
                    move.RunUpdate();
                    Check.Near(x, go.transform.localPosition.x, 1e-4);
                }
                UIKitClock.Advance(0.02);
                move.RunUpdate();
                Check.Same(10f, go.transform.localPosition.x, "the end passed: exactly at it");
                Check.False(move.enabled, "and stopped");

                UIRotationTween turn = UIRotationTween.StartOn(go, 1f, Quaternion.Euler(0f, 0f, 90f));
                Check.Near(90.0, turn.endValue.z, 1e-3, "stored as Euler angles");
                turn.Sample(0.5f, false);
                Check.Near(45.0, go.transform.localRotation.eulerAngles.z, 1e-3);
            }
        }

        // Without a start transform the first step captures where the object was; a second run
        // starts from that capture again.
        public static void TestTheTransformTweenCapturesItsStartOnce()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject go = scene.Make("Mover");
                GameObject end = scene.Make("End");
                end.transform.position = new Vector3(10f, 0f, 0f);
                end.transform.localScale = new Vector3(3f, 3f, 3f);
                go.transform.position = new Vector3(0f, 0f, 0f);
                UITransformTween tween = UITransformTween.StartOn(go, 1f, end.transform);
                tween.Sample(0.5f, false);
                Check.Equal(new Vector3(5f, 0f, 0f), go.transform.position);
                Check.Equal(new Vector3(2f, 2f, 2f), go.transform.localScale);
                tween.Sample(1f, true);
                Check.True(go.transform.parent == null, "no reparenting unless asked");

                UITransformTween.StartOn(go, 1f, end.transform).Sample(0.5f, false);
                Check.Equal(new Vector3(5f, 0f, 0f), go.transform.position, "again from the first run's capture");

                GameObject start = scene.Make("Start");
                start.transform.position = new Vector3(0f, 4f, 0f);
                tween = UITransformTween.StartOn(go, 0f, start.transform, end.transform);
                Check.Equal(new Vector3(10f, 0f, 0f), go.transform.position, "no length: at its end at once");
                Check.False(tween.enabled);
                tween.reparentAtEnd = true;
                tween.Sample(1f, true);
                Check.True(go.transform.parent == end.transform, "reparented at the end");

                UITransformTween aimless = UITransformTween.StartOn(scene.Make("Aimless"), 0f, null);
                Check.False(aimless.enabled, "nothing to head for does nothing");
            }
        }

        // A run of no length applies its end through the shape and is not reported.
        public static void TestARunOfNoLengthEndsAtOnceUnreported()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject go = scene.Make("Jumper");
                UIPositionTween tween = go.AddComponent<UIPositionTween>();
                int heard = 0;
                tween.finishedCallback = delegate { ++heard; };
                UIPositionTween.StartOn(go, 0f, new Vector3(3f, 0f, 0f));
                Check.Equal(new Vector3(3f, 0f, 0f), go.transform.localPosition);
                Check.False(tween.enabled);
                Check.Equal(0, heard, "StartOn cleared the callback and sent nothing");
            }
        }
            // The configuration goes with the stored form (a copy), the caches and run state do not.
        public static void TestConfiguredComponentsSurviveACopy()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject receiver = scene.Make("Receiver");
                GameObject go = scene.Make("Configured");
                go.SetActive(false);
                UIScaleTween scale = go.AddComponent<UIScaleTween>();
                scale.durationSeconds = 0.4f;
                scale.shape = UITweener.TweenShape.BounceStart;
                scale.repeat = UITweener.TweenRepeat.BackAndForth;
                scale.useRealTime = false;
                scale.startDelay = 0.25f;
                scale.sharperShape = true;
                scale.groupId = 3;
                scale.finishReceiver = receiver;
                scale.finishMessage = "OnScaled";
                scale.startValue = new Vector3(1f, 2f, 3f);
                scale.endValue = new Vector3(4f, 5f, 6f);
                scale.refreshLayout = true;
                scale.shapeCurve = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 2f));
                SpringPosition spring = go.AddComponent<SpringPosition>();
                spring.targetPosition = new Vector3(7f, 8f, 9f);
                spring.stiffness = 42f;
                spring.inWorldSpace = true;
                spring.finishMessage = "OnSprung";
                UIScreenAnchor anchor = go.AddComponent<UIScreenAnchor>();
                anchor.anchorSide = UIScreenAnchor.AnchorSide.LowerCenter;
                anchor.relativeShift = new Vector2(0.5f, -0.5f);
                anchor.runOnce = true;
                anchor.halfPixelCorrection = false;
                UIScreenStretch stretch = go.AddComponent<UIScreenStretch>();
                stretch.stretchMode = UIScreenStretch.Mode.FitAspect;
                stretch.contentSize = new Vector2(4f, 3f);
                UISpriteFrameAnimation frames = go.AddComponent<UISpriteFrameAnimation>();
                frames.framePrefix = "walk";
                frames.frameRate = 12;
                frames.loop = false;

                GameObject copy = (GameObject)KestoEngine.Object.Instantiate(go);
                copy.name = "Copy";
                UIScaleTween s2 = copy.GetComponent<UIScaleTween>();
                Check.Same(0.4f, s2.durationSeconds);
                Check.Equal(UITweener.TweenShape.BounceStart, s2.shape);
                Check.Equal(UITweener.TweenRepeat.BackAndForth, s2.repeat);
                Check.True(!s2.useRealTime && s2.sharperShape && s2.refreshLayout);
                Check.Same(0.25f, s2.startDelay);
                Check.Equal(3, s2.groupId);
                Check.True(s2.finishReceiver == receiver);
                Check.Equal("OnScaled", s2.finishMessage);
                Check.Equal(new Vector3(1f, 2f, 3f), s2.startValue);
                Check.Equal(new Vector3(4f, 5f, 6f), s2.endValue);
                Check.Near(2.0, s2.shapeCurve.Evaluate(1f), 1e-5, "the curve is stored");
                SpringPosition p2 = copy.GetComponent<SpringPosition>();
                Check.Equal(new Vector3(7f, 8f, 9f), p2.targetPosition);
                Check.Same(42f, p2.stiffness);
                Check.True(p2.inWorldSpace);
                Check.Equal("OnSprung", p2.finishMessage);
                UIScreenAnchor a2 = copy.GetComponent<UIScreenAnchor>();
                Check.Equal(UIScreenAnchor.AnchorSide.LowerCenter, a2.anchorSide);
                Check.Equal(new Vector2(0.5f, -0.5f), a2.relativeShift);
                Check.True(a2.runOnce && !a2.halfPixelCorrection);
                UIScreenStretch t2 = copy.GetComponent<UIScreenStretch>();
                Check.Equal(UIScreenStretch.Mode.FitAspect, t2.stretchMode);
                Check.Equal(new Vector2(4f, 3f), t2.contentSize);
                UISpriteFrameAnimation f2 = copy.GetComponent<UISpriteFrameAnimation>();
                Check.Equal("walk", f2.framePrefix);
                Check.Equal(12, f2.frameRate);
                Check.False(f2.loop);
                KestoEngine.Object.DestroyImmediate(copy);
            }
        }

        // The stored fields, base first, in the order scenes keep them.
        static string StoredFields(System.Type type)
        {
            var chain = new System.Collections.Generic.List<System.Type>();
            for (System.Type t = type; t != null && t != typeof(MonoBehaviour); t = t.BaseType)
                chain.Insert(0, t);
            var names = new System.Collections.Generic.List<string>();
            var flags = System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.Public
                | System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.DeclaredOnly;
            foreach (System.Type t in chain)
                foreach (System.Reflection.FieldInfo f in t.GetFields(flags))
                {
                    bool stored = f.IsPublic || f.IsDefined(typeof(SerializeField), false);
                    if (stored && !typeof(System.Delegate).IsAssignableFrom(f.FieldType) && !f.IsNotSerialized)
                        names.Add(f.Name);
                }
            return string.Join(",", names.ToArray());
        }

        public static void TestStoredFieldsKeepTheirOrder()
        {
            const string tweener = "shapeCurve,finishReceiver,finishMessage,shape,repeat,useRealTime,startDelay,durationSeconds,sharperShape,groupId,";
            object[][] cases = {
                new object[] { typeof(UIAlphaTween), tweener + "startValue,endValue" },
                new object[] { typeof(UIColorTween), tweener + "startValue,endValue" },
                new object[] { typeof(UIFieldOfViewTween), tweener + "startValue,endValue" },
                new object[] { typeof(UIOrthoSizeTween), tweener + "startValue,endValue" },
                new object[] { typeof(UIPositionTween), tweener + "startValue,endValue" },
                new object[] { typeof(UIRotationTween), tweener + "startValue,endValue" },
                new object[] { typeof(UIScaleTween), tweener + "layoutTable,startValue,endValue,refreshLayout" },
                new object[] { typeof(UITransformTween), tweener + "startTransform,endTransform,reparentAtEnd" },
                new object[] { typeof(UIVolumeTween), tweener + "startValue,endValue" },
                new object[] { typeof(SpringPosition), "finishReceiver,finishMessage,targetPosition,stiffness,inWorldSpace,useRealTime" },
                new object[] { typeof(UIScreenAnchor), "referenceCamera,referenceWidget,referencePanel,anchorSide,halfPixelCorrection,runOnce,relativeShift" },
                new object[] { typeof(UIScreenStretch), "referenceCamera,referenceWidget,referencePanel,stretchMode,sizeFactor,contentSize" },
                new object[] { typeof(UIAlphaDriver), "alpha" },
                new object[] { typeof(UIColorDriver), "color" },
                new object[] { typeof(UISpriteFrameAnimation), "mFramePrefix,mFrameRate,mLoop" },
                new object[] { typeof(UISpriteFrameSequence), "mFramePrefix,mFinishReceiver,mFinishMessage,mFinishArgument,mFrameRate,mScaleFactor,mLoop" },
                new object[] { typeof(UITableLayout), "columns,direction,padding,sortByName,skipInactive,pendingLayout,keepWithinPanel" },
            };
            foreach (object[] c in cases)
                Check.Equal((string)c[1], StoredFields((System.Type)c[0]), ((System.Type)c[0]).Name);
        }
    }
}
