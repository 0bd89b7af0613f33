using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class CreatureViewerScreenTests
    {
        const string Codes = "name,code\nmk0002,ABCD\nmk0004,DCBA\n";
        const string ShaderA = "Kesto UI/Vertex Color";
        const string ShaderB = "Kesto UI/Depth";
        const string FadeShader = "Kesto UI/Vertex Color (SoftClip)";

        // The viewer page: the screen with its prefabs (intro, stage with platform and backdrop,
        // particle effect), its own confirm button under an anchor, and the scene objects it
        // finds by name (picker, slider, back entry) and its scan panel.
        public sealed class ViewerPage
        {
            public readonly GameObject page;
            public readonly CreatureViewerScreen screen;
            public readonly CodeScanPanel panel;
            public readonly GameObject picker;
            public readonly GameObject slider;
            public readonly GameObject back;

            public ViewerPage(RoadWorld world, GameObject pageObject)
            {
                UIKitTextAssets.Make(GameNames.TableFolder + GameNames.CodeTable, Codes, true);
                page = pageObject;
                screen = page.AddComponent<CreatureViewerScreen>();
                // Prefabs stand under a hidden holder: their copies come out shown.
                GameObject templates = RoadWorld.Child(page, "Templates");
                templates.SetActive(false);
                GameObject intro = RoadWorld.Child(templates, "IntroTemplate");
                screen.introPrefab = intro;
                panel = CodeScanPanelTests.MakePanel(world);
                screen.sourcePanel = panel;
                GameObject stage = RoadWorld.Child(templates, "StageTemplate");
                RoadWorld.Child(stage, CreatureViewerScreen.PlatformName);
                GameObject backdrop = RoadWorld.Child(stage, CreatureViewerScreen.TintChildName);
                CodeScanPanelTests.OwnSprite(world, backdrop);
                screen.stagePrefab = stage;
                screen.sourceBanner = RoadWorld.Child(page, "SourceBanner");
                screen.sourceBanner.SetActive(false);
                screen.waitIndicator = RoadWorld.Child(RoadWorld.Child(page, "WaitHolder"), "Wait");
                GameObject holder = RoadWorld.Child(page, "ConfirmHolder");
                holder.AddComponent<UIScreenAnchor>();
                screen.confirmButton = world.Entry(holder, "ViewerConfirm");
                GameObject effect = RoadWorld.Child(templates, "EffectTemplate");
                effect.AddComponent<ParticleSystem>();
                screen.effectPrefab = effect;
                screen.fadeShader = Shader.Find(FadeShader);
                picker = world.Make(CreatureViewerScreen.PickerName);
                picker.AddComponent<UIDropDownList>().selectionLabel = RoadWorld.Child(picker, "Label").AddComponent<UILabelWidget>();
                GameObject atlas = world.Make(ScreenHelper.AtlasNames[0]);
                atlas.AddComponent<UISpriteAtlas>().material = world.atlas.material;
                slider = world.Make(CreatureViewerScreen.SliderName);
                slider.AddComponent<UISliderControl>().value = 0.2f;
                back = world.Entry(null, RoadNames.BackEntry);
            }

            public ViewerPage(RoadWorld world) : this(world, world.Make(ViewerScene.PageName)) { }

            public GameObject Stage { get { return screen.stagePrefab; } }
        }

        // A model resource: one renderer with two materials on two shaders, the legacy
        // animation with the idle and roar clips (the roar half a second long).
        static GameObject MakeModel(RoadWorld world, string name)
        {
            GameObject holder = world.Make("ModelTemplates");
            holder.SetActive(false);
            GameObject model = RoadWorld.Child(holder, "ModelTemplate");
            GameObject body = RoadWorld.Child(model, "Body");
            body.AddComponent<MeshFilter>();
            MeshRenderer renderer = body.AddComponent<MeshRenderer>();
            renderer.materials = new Material[] { new Material(Shader.Find(ShaderA)), new Material(Shader.Find(ShaderB)) };
            Animation animation = model.AddComponent<Animation>();
            foreach (string clipName in new[] { ModelReaction.IdleClip, ModelReaction.RoarClip })
            {
                var clip = new AnimationClip();
                clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0, 0, 0.5f, 0));
                clip.wrapMode = clipName == ModelReaction.RoarClip ? WrapMode.Once : WrapMode.Loop;
                animation.AddClip(clip, clipName);
            }
            model.transform.localScale = new Vector3(2f, 2f, 2f);
            UIKitTextAssets.AddObject(CreatureViewerScreen.ModelPathPrefix + name, model);
            return model;
        }

        static string ShaderNames(GameObject model)
        {
            var names = new List<string>();
            foreach (Material m in model.transform.Find("Body").GetComponent<Renderer>().materials)
                names.Add(m.shader != null ? m.shader.name : "none");
            return string.Join(",", names.ToArray());
        }

        public static void TestAPictureRevealTakesThreeSecondsAndHidesWhatOnlyAModelUses()
        {
            using (var world = new RoadWorld())
            {
                var viewer = new ViewerPage(world);
                viewer.screen.OpenForCreature("mk0003");
                GameObject model = viewer.screen.model;
                Check.Equal(CreatureViewerScreen.PicturePrefix + "mk0003", model.name, "the picture stands in");
                Check.True(viewer.screen.IsPictureModel);
                Check.Equal(new Vector3(640f, 640f, 1f), model.transform.localScale);
                Check.True(model.transform.parent == viewer.Stage.transform, "on the stage");
                Check.False(viewer.Stage.transform.Find(CreatureViewerScreen.PlatformName).gameObject.activeSelf, "no platform");
                Check.False(viewer.picker.activeSelf || viewer.slider.activeSelf, "no picker or slider");
                Check.True(model.GetComponent<ModelReaction>() != null, "it reacts");
                Check.False(model.activeSelf || viewer.screen.revealed, "hidden until the reveal");
                Check.True(viewer.back.activeSelf && viewer.back.GetComponent<UIMessageOnEvent>().messageName == "OnBackClicked",
                    "the way back there throughout");
                Check.Equal("open", string.Join(" ", world.overlay.heard.ToArray()));
                RoadWorld.Wait(1.6);
                Check.True(model.activeSelf, "shown after 1.5 s");
                RoadWorld.Wait(1.3);
                Check.False(viewer.screen.revealed, "not yet at 2.9 s");
                RoadWorld.Wait(0.2);
                Check.True(viewer.screen.revealed, "revealed at 3.0 s");
                Check.Equal(CreatureViewerState.Rotating, viewer.screen.state);
                Check.False(viewer.screen.effectPrefab.GetComponent<ParticleSystem>().enableEmission, "emission stopped");
                Check.Equal(Color.gray, viewer.Stage.transform.Find(CreatureViewerScreen.TintChildName).GetComponent<UISpriteWidget>().color, "backdrop tinted");
                Check.Equal("OnTapped", model.GetComponent<UIMessageOnEvent>().messageName, "a tap reacts");
                Check.True(model.GetComponent<UIMessageOnEvent>().messageTarget == model);
                // Neither the slider nor a drag changes a picture.
                viewer.screen.OnSliderChanged(1f);
                Check.Equal(new Vector3(640f, 640f, 1f), model.transform.localScale, "no zoom");
            }
        }

        public static void TestAModelFadesThroughTheShaderAndGetsBothShadersBackInOrder()
        {
            using (var world = new RoadWorld())
            {
                UIKitInput.Reset();
                world.manager.debugMode = true;
                MakeModel(world, "mk0002");
                var viewer = new ViewerPage(world);
                viewer.screen.OpenForCreature("mk0002");
                GameObject model = viewer.screen.model;
                Check.False(viewer.screen.IsPictureModel, "a model");
                Check.Equal(new Vector3(2f, 2f, 2f), viewer.screen.modelBaseScale);
                Check.Equal(new Vector3(3f, 3f, 3f), model.transform.localScale, "x 1.5");
                Check.Equal(new Vector3(0f, -250f, 500f), model.transform.localPosition);
                Check.Equal(new Vector3(0f, -200f, 495f), viewer.screen.effectPrefab.transform.localPosition, "the effect behind it");
                UIDropDownList picker = viewer.picker.GetComponent<UIDropDownList>();
                Check.Equal(string.Join(",", CreatureViewerScreen.PickerClips), string.Join(",", picker.items.ToArray()), "the six clips");
                Check.Equal(ModelReaction.IdleClip, picker.selection);
                Check.True(picker.notifyTarget == viewer.screen.gameObject && picker.notifyMessage == "PlayModelAnimation");
                Check.Same(0.5f, viewer.slider.GetComponent<UISliderControl>().value, "slider at 0.5");
                Check.Equal(ShaderA + "," + ShaderB, ShaderNames(model));
                RoadWorld.Wait(2.0);
                Check.Equal(FadeShader + "," + FadeShader, ShaderNames(model), "fading");
                RoadWorld.Wait(3.0);
                Check.Equal(ShaderA + "," + ShaderB, ShaderNames(model), "both back, in visit order");
                // The harness's frames do not advance animations: the roar plays until stopped.
                RoadWorld.Wait(3.0);
                Check.True(model.GetComponent<Animation>().IsPlaying(ModelReaction.RoarClip), "roaring");
                Check.False(viewer.screen.revealed, "the reveal waits for the roar's end");
                model.GetComponent<Animation>().Stop();
                UIKitFrames.Steps(2, RoadWorld.Frame);
                Check.True(viewer.screen.revealed, "revealed after the roar");
                Check.Equal(CreatureViewerState.Rotating, viewer.screen.state);

                // Zoom 0.75 to 2.25 times the base scale.
                var zooms = new[] { new { value = 0f, scale = 1.5f }, new { value = 1f, scale = 4.5f }, new { value = 0.5f, scale = 3f } };
                foreach (var z in zooms)
                {
                    viewer.screen.OnSliderChanged(z.value);
                    Check.Near(z.scale, model.transform.localScale.x, 1e-4, "slider " + z.value);
                    Check.Equal(CreatureViewerState.Zooming, viewer.screen.state);
                }
                UIKitInput.SetKey(323, true);
                UIKitFrames.Steps(1, RoadWorld.Frame);
                Check.Equal(CreatureViewerState.Zooming, viewer.screen.state, "held on the slider");
                UIKitInput.SetKey(323, false);
                UIKitFrames.Steps(1, RoadWorld.Frame);
                Check.Equal(CreatureViewerState.Rotating, viewer.screen.state, "a release ends the zoom");

                // A drag turns by the distance from the press point, which stays where it went down.
                float start = model.transform.localEulerAngles.y;
                UIKitInput.Mouse(100f, 50f);
                UIKitInput.SetKey(323, true);
                UIKitFrames.Steps(1, RoadWorld.Frame);
                UIKitInput.Mouse(60f, 50f);
                UIKitFrames.Steps(3, RoadWorld.Frame);
                Check.Near(6.0, Mathf.DeltaAngle(start, model.transform.localEulerAngles.y), 1e-3, "2 degrees a frame for 3 frames");
                UIKitInput.SetKey(323, false);
                UIKitFrames.Steps(1, RoadWorld.Frame);
            }
        }

        static Dictionary<string, object> SavedTree()
        {
            byte[] bytes = SaveFileStore.ReadFile(SaveData.SaveName, StorageFolder.Persistent);
            return (Dictionary<string, object>)JsonCodec.Decode(SaveData.DecodeText(SaveFileStore.Decrypt(bytes)));
        }

        public static void TestTheScanPathWaitsForThePanelRegistersANewPartnerOnceAndGoesHome()
        {
            using (var world = new RoadWorld())
            {
                var viewer = new ViewerPage(world);
                SaveFileStore.DeleteFile(GameSettings.saveName, StorageFolder.Persistent);
                viewer.screen.OpenWithSource("false");
                Check.False(viewer.screen.keepSourceState);
                Check.False(viewer.panel.beforeScan, "a new scan");
                Check.True(viewer.screen.waitIndicator.transform.parent.gameObject.activeSelf, "waiting");
                Check.Equal("OnBackClicked", viewer.screen.confirmButton.GetComponent<UIMessageOnEvent>().messageName);
                Check.True(viewer.screen.introPrefab != null && viewer.screen.introPrefab.name.Contains("Clone"), "the intro made");
                RoadWorld.Wait(1.0);
                Check.Equal(CreatureViewerState.WaitingForSource, viewer.screen.state);
                viewer.panel.scanArea.SetActive(true);
                viewer.panel.SetCode("ABCD");
                viewer.panel.MarkReady();
                UIKitFrames.Steps(1, RoadWorld.Frame);
                Check.Equal(CreatureViewerState.Building, viewer.screen.state);
                RoadWorld.Wait(1.4);
                Check.True(viewer.screen.model == null, "built after 1.5 s");
                RoadWorld.Wait(0.2);
                Check.Equal("mk0002", viewer.screen.creatureName, "the code's creature");
                Check.False(viewer.panel.scanArea.activeSelf, "the scan area's veil gone from the stage");
                Check.False(viewer.screen.waitIndicator.transform.parent.gameObject.activeSelf);
                Check.True(world.manager.partnerNames.Contains("mk0002"), "a partner");
                Check.Equal(1, world.manager.ownedCreatures.Counts["mk0002"]);
                Check.Equal(1, world.manager.obtainedCreatures.Counts["mk0002"]);
                Check.True(SavedTree()[SaveData.PartnersKey].ToString() != null && ((List<object>)SavedTree()[SaveData.PartnersKey]).Contains("mk0002"), "saved");

                // Two taps on the back entry start one exit, which ends at home.
                RoadWorld.Wait(3.1);
                int before = world.EffectsPlaying();
                RoadWorld.Click(viewer.back);
                RoadWorld.Click(viewer.back);
                Check.Equal(before + 1, world.EffectsPlaying(), "one click sound");
                Check.Equal("btn" + GameNames.SelectedSpriteSuffix, viewer.back.GetComponentInChildren<UISpriteWidget>().spriteName, "pressed look, once");
                RoadWorld.Wait(0.9);
                Check.False(world.Switched().StartsWith(RoadNames.HomeScene), "not before 1 s");
                RoadWorld.Wait(0.2);
                Check.Equal(RoadNames.HomeScene + "/" + RoadNames.OpenDefault + "/", world.Switched());
                Check.True(world.manager.isReturning);
                Check.Equal("close", world.overlay.heard[world.overlay.heard.Count - 1]);
            }
        }

        // Back on the scan page leaves it whenever it is pressed: while the scan waits for a code,
        // and once a code is read but before its creature is built, when the follow-up stops and
        // nothing is built or registered.
        public static void TestBackLeavesTheScanPageBeforeAndAfterACodeIsRead()
        {
            foreach (bool codeRead in new[] { false, true })
            {
                using (var world = new RoadWorld())
                {
                    var viewer = new ViewerPage(world);
                    SaveFileStore.DeleteFile(GameSettings.saveName, StorageFolder.Persistent);
                    GameObject stageTemplate = viewer.screen.stagePrefab;
                    viewer.screen.OpenWithSource("false");
                    RoadWorld.Wait(0.5);
                    Check.True(viewer.back.activeSelf, "the way back shown, code read " + codeRead);
                    if (codeRead)
                    {
                        viewer.panel.SetCode("ABCD");
                        viewer.panel.MarkReady();
                        UIKitFrames.Steps(1, RoadWorld.Frame);
                        Check.Equal(CreatureViewerState.Building, viewer.screen.state, "the follow-up under way");
                        RoadWorld.Wait(0.6);
                    }
                    RoadWorld.Click(viewer.back);
                    RoadWorld.Wait(1.1);
                    Check.Equal(RoadNames.HomeScene + "/" + RoadNames.OpenDefault + "/", world.Switched(), "home, code read " + codeRead);
                    RoadWorld.Wait(2.0);
                    Check.True(viewer.screen.model == null && viewer.screen.stagePrefab == stageTemplate, "nothing built, code read " + codeRead);
                    Check.False(world.manager.partnerNames.Contains("mk0002"), "nothing registered, code read " + codeRead);
                    Check.False(System.IO.File.Exists(SaveFileStore.GetFilePath(GameSettings.saveName, StorageFolder.Persistent)), "no save");
                }
            }
        }

        public static void TestAKnownPartnerIsNotSavedAgainAndTheFlagDecidesTheScan()
        {
            // (flag text, kept, scan started)
            var flags = new[] {
                new { text = "true", keep = true, scan = false },
                new { text = " False ", keep = false, scan = true },
                new { text = "maybe", keep = true, scan = false },
            };
            foreach (var f in flags)
            {
                using (var world = new RoadWorld())
                {
                    var viewer = new ViewerPage(world);
                    LogProbe.Clear();
                    viewer.screen.OpenWithSource(f.text);
                    Check.Equal(f.keep, viewer.screen.keepSourceState, "flag " + f.text);
                    Check.Equal(f.scan, !viewer.panel.beforeScan, "scan for " + f.text);
                    Check.Equal(f.text == "maybe", LogProbe.Count(CreatureViewerScreen.BadFlagText) > 0, "warned for " + f.text);
                }
            }
            using (var world = new RoadWorld())
            {
                world.manager.partnerNames.Add("mk0004");
                var viewer = new ViewerPage(world);
                SaveFileStore.DeleteFile(GameSettings.saveName, StorageFolder.Persistent);
                viewer.screen.OpenWithSource("true");
                viewer.panel.SetCode("DCBA");
                viewer.panel.MarkReady();
                RoadWorld.Wait(1.7);
                Check.Equal("mk0004", viewer.screen.creatureName);
                Check.False(world.manager.ownedCreatures.Counts.ContainsKey("mk0004"), "nothing added");
                Check.False(System.IO.File.Exists(SaveFileStore.GetFilePath(GameSettings.saveName, StorageFolder.Persistent)), "no save");
            }
        }

        public static void TestTheDirectPathGoesBackToTheDetailOrHomeAfterANewGame()
        {
            foreach (bool newGame in new[] { false, true })
            {
                using (var world = new RoadWorld())
                {
                    world.switcher.SwitchScene("Browse", RoadNames.OpenDefault, "");
                    world.switcher.SwitchScene(RoadNames.ViewerScene, "OpenCreature", "mk0003");
                    world.manager.isNewGame = newGame;
                    var viewer = new ViewerPage(world);
                    viewer.screen.OpenForCreature("mk0003");
                    RoadWorld.Wait(3.1);
                    RoadWorld.Click(viewer.screen.confirmButton);
                    RoadWorld.Click(viewer.back);
                    RoadWorld.Wait(1.1);
                    Check.Equal(newGame ? "Home/OpenDefault/" : "Browse/OpenDetail/mk0003", world.Switched(), "new game " + newGame);
                    Check.False(world.manager.isNewGame, "cleared");
                    Check.False(world.manager.isReturning, "not returning");
                }
            }
        }

        public static void TestTheViewerSceneMakesItsPageOnEntryAndOpensBothWays()
        {
            using (var world = new RoadWorld(1))
            {
                GameObject template = world.Make("ViewerTemplate");
                var viewer = new ViewerPage(world, template);
                template.SetActive(false);
                UIKitTextAssets.AddObject(SceneScript.ScreenPrefabPrefix + ViewerScene.PagePath, template);
                Camera camera = world.uiRoot.AddComponent<Camera>();
                ViewerScene scene = GameObject.Find(RoadNames.ViewerScene + GameNames.SceneSuffix).GetComponent<ViewerScene>();
                scene.SetFrameVisible(true);
                world.switcher.SwitchScene(RoadNames.ViewerScene, RoadNames.OpenDefault, RoadNames.ViewerFlagA);
                Check.True(scene.page != null && scene.page.transform.parent == world.Content.transform, "made on entry");
                Check.Equal(SceneScript.IdleConfirmMessage, world.Confirm.GetComponent<UIMessageOnEvent>().messageName);
                UIKitFrames.Steps(1, RoadWorld.Frame);
                CreatureViewerScreen screen = scene.page.GetComponent<CreatureViewerScreen>();
                Check.False(scene.framePanel.activeSelf, "frame hidden");
                Check.True(screen.sourceBanner.activeSelf, "banner shown");
                Check.True(screen.confirmButton.transform.parent.GetComponent<UIScreenAnchor>().referenceCamera == camera, "the third ancestor's camera");
                Check.True(screen.openedWithSource && screen.keepSourceState);

                world.switcher.SwitchScene(RoadNames.ViewerScene, "OpenCreature", "mk0003");
                UIKitFrames.Steps(1, RoadWorld.Frame);
                CreatureViewerScreen second = scene.page.GetComponent<CreatureViewerScreen>();
                Check.True(second != screen, "a new page on the second entry");
                Check.False(second.openedWithSource || second.sourceBanner.activeSelf, "direct, no banner");
                Check.Equal("mk0003", second.creatureName);
                viewer.panel.gameObject.SetActive(false);
            }
        }
    }
}
