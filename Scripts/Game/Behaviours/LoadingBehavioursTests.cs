using System.Collections.Generic;
using System.IO;
using KestoEngine;

namespace KestoEngineTests
{
    // Answers the switcher's enter message with the triple it was sent.
    public class EnterRecorder : MonoBehaviour
    {
        public static List<string> log = new List<string>();

        void Enter()
        {
            SceneSwitcher s = SceneSwitcher.GetSceneSwitcher();
            log.Add(s.currentScene + "/" + s.currentMessage + "/" + (s.currentArgument == null ? "null" : s.currentArgument));
        }
    }

    public static class LoadingBehavioursTests
    {
        static string TempPng(int width, int height, Color corner)
        {
            var texture = new Texture2D(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    texture.SetPixel(x, y, x == 0 && y == 0 ? corner : Color.gray);
            texture.Apply();
            string path = Path.Combine(Path.GetTempPath(), "downloader-" + System.Diagnostics.Process.GetCurrentProcess().Id + ".png");
            File.WriteAllBytes(path, texture.EncodeToPNG());
            Object.DestroyImmediate(texture);
            return path;
        }

        static void WaitFrames(int frames)
        {
            for (int i = 0; i < frames; ++i)
            {
                UIKitFrames.Step(0.02);
                System.Threading.Thread.Sleep(2);
            }
        }

        public static void TestTextureDownloaderShowsTheImagePixelPerfect()
        {
            string path = TempPng(16, 8, Color.red);
            try
            {
                using (var s = new UpdateManagerScope())
                {
                    UIWidgetPanel panel = s.scene.MakePanel("Panel");
                    var cases = new[] { new { withMaterial = true }, new { withMaterial = false } };
                    foreach (var c in cases)
                    {
                        UITextureWidget w = UITools.CreateWidget<UITextureWidget>(panel.gameObject);
                        w.transform.localScale = new Vector3(3f, 3f, 1f);
                        Material own = c.withMaterial ? UIKitTestScene.MakeMaterial("Own") : null;
                        if (own != null)
                            w.material = own;
                        var down = w.gameObject.AddComponent<TextureDownloader>();
                        down.url = "file://" + path;
                        WaitFrames(50);
                        string what = c.withMaterial ? "a copy of its material" : "the fallback shader";
                        Check.True(down.texture != null && down.texture.width == 16, what + ": the texture");
                        Check.True(down.material != null && w.material == down.material && down.material != own, what + ": its own material");
                        Check.Equal(TextureDownloader.FallbackShader, down.material.shader.name, what);
                        Check.True(down.material.mainTexture == down.texture, what + ": shows it");
                        Check.Equal(new Vector3(16f, 8f, 1f), w.transform.localScale, what + ": pixel-perfect");
                        Material made = down.material;
                        Texture2D texture = down.texture;
                        Object.DestroyImmediate(w.gameObject);
                        UIKitFrames.Step(0.02);
                        Check.True(made == null && texture == null, what + ": both go with it");
                    }
                }
            }
            finally
            {
                File.Delete(path);
            }
        }

        public static void TestTextureDownloaderFailuresLeaveTheWidget()
        {
            using (var s = new UpdateManagerScope())
            {
                UIWidgetPanel panel = s.scene.MakePanel("Panel");
                string[] urls = { "", "file:///no/such/image.png" };
                foreach (string url in urls)
                {
                    UITextureWidget w = UITools.CreateWidget<UITextureWidget>(panel.gameObject);
                    w.transform.localScale = new Vector3(3f, 3f, 1f);
                    Material own = UIKitTestScene.MakeMaterial("Own");
                    w.material = own;
                    var down = w.gameObject.AddComponent<TextureDownloader>();
                    down.url = url;
                    WaitFrames(20);
                    Check.True(w.material == own, "'" + url + "': the material stays");
                    Check.True(down.material == null, "'" + url + "': none made");
                    Check.Equal(new Vector3(3f, 3f, 1f), w.transform.localScale, "'" + url + "': the size stays");
                }
            }
        }

        public static void TestSceneButtonHandsItsTripleToTheSwitcher()
        {
            using (var state = new GameStateTests())
            {
                EnterRecorder.log.Clear();
                state.Make("Sound").AddComponent<SoundManager>();
                SceneSwitcher.instance = null;
                SceneSwitcher switcher = state.Make("Switcher").AddComponent<SceneSwitcher>();
                state.Make("HomeScene").AddComponent<EnterRecorder>();
                GameObject go = state.Make("Button");
                var button = go.AddComponent<SceneButton>();
                button.sceneName = "home";
                button.openMessage = "OpenDefault";
                button.argument = null;
                go.SendMessage("OnClicked");
                Check.Equal("home/OpenDefault/null", string.Join(" ", EnterRecorder.log.ToArray()), "a null argument passes unchanged");
                button.argument = "";
                button.OnClicked();
                button.OnClicked();
                Check.Equal(3, EnterRecorder.log.Count, "no guard: each press asks for the switch");
                Check.Equal("home", switcher.previousScene);
                Check.Equal("", switcher.currentArgument);
            }
        }

        public static void TestLevelButtonAndBundleLoaderWithoutAddresses()
        {
            using (var s = new UpdateManagerScope())
            {
                GameObject go = s.scene.Make("Level");
                var level = go.AddComponent<LevelLoadButton>();
                Check.Equal(LevelLoadButton.DefaultLevel, level.levelName);

                var loader = s.scene.Make("Bundle").AddComponent<BundleLoader>();
                Check.Equal("", loader.bundleUrl, "no address unless the scene sets one");
                Check.Equal(0, loader.state);
                UIKitFrames.Step(0.02);
                Check.Equal(1, loader.state, "started on the first frame");
                Check.True(loader.download == null, "an empty address contacts nothing");
                UIKitFrames.Step(0.02);
                Check.Equal(1, loader.state, "once");
            }
        }
    }
}
