using System.IO;
using System.Text;
using KestoEngine;

namespace KestoEngineTests
{
    public static class UIKitFiles
    {
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        public static extern bool Link(string target, string link);
    }

    public class UIToolsTests
    {
        public static void TestColorTagsPushAndPop()
        {
            using (new UIKitTestScene())
            {
                var stack = new UIList<Color>();
                stack.Add(new Color(1, 1, 1, 0.5f));
                Check.Equal(8, UITools.ReadColorTag("a[ff8800]b", 1, stack, false));
                Check.Equal(2, stack.size);
                Color pushed = stack[1];
                Check.Same(1f, pushed.r);
                Check.Near(0.533, pushed.g, 0.001);
                Check.Same(0f, pushed.b);
                Check.Same(0.5f, pushed.a, "the alpha of the colour below");
                Check.Equal(0, UITools.ReadColorTag("[zz8800]", 0, stack, false), "not hexadecimal");
                Check.Equal(8, UITools.ReadColorTag("[zz8800]", 0, null, false), "without a stack any six count");
                Check.Equal(0, UITools.ReadColorTag("[ff88]", 0, stack, false), "too short");
                Check.Equal(3, UITools.ReadColorTag("[-]", 0, stack, false));
                Check.Equal(1, stack.size);
                Check.Equal(3, UITools.ReadColorTag("[-]", 0, stack, false));
                Check.Equal(1, stack.size, "the first colour stays");
                Check.Equal(0, UITools.ReadColorTag("[-x", 0, stack, false));

                Check.Equal(8, UITools.ReadColorTag("[804020]", 0, stack, true));
                Color premultiplied = stack[1];
                Check.Near(0.5 * 128 / 255.0, premultiplied.r, 1e-5, "towards clear black by the alpha");
                Check.Near(0.25, premultiplied.a, 1e-5);
            }
        }

        public static void TestRemoveColorTagsAndHexText()
        {
            Check.Equal("Red text", UITools.RemoveColorTags("[ff0000]Red[-] text"));
            Check.Equal("[abc] stays", UITools.RemoveColorTags("[abc] stays"));
            Check.Equal(null, UITools.RemoveColorTags(null));
            Check.Equal("FF8000", UITools.ColorToHex(new Color(1f, 0.5f, 0f, 1f)), "127.5 rounds to 128");
            Color c = UITools.ColorFromHex("x33CC99", 1);
            Check.Near(0.2, c.r, 1e-6);
            Check.Near(0.8, c.g, 1e-6);
            Check.Same(1f, c.a);
        }

        public static void TestValues()
        {
            Check.Equal(3, UITools.RandomInclusive(3, 3));
            bool sawMax = false;
            for (int i = 0; i < 200 && !sawMax; ++i)
            {
                int v = UITools.RandomInclusive(1, 2);
                Check.True(v == 1 || v == 2, "within 1..2");
                sawMax = v == 2;
            }
            Check.True(sawMax, "the maximum can be drawn");
            Check.Equal(new Vector3(2, -2, 4), UITools.RoundVector(new Vector3(2.5f, -2.4f, 3.6f)));
            Check.Equal(new Color(0.25f, 0.5f, 0f, 0.5f), UITools.Premultiply(new Color(0.5f, 1f, 0f, 0.5f)));
            Check.Equal(new Color(0.5f, 1f, 0f, 1f), UITools.Premultiply(new Color(0.5f, 1f, 0f, 1f)));
        }

        public static void TestHierarchyAndCreation()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject root = scene.Make("Root");
                root.layer = 5;
                Check.Equal(0, UITools.NextFreeDepth(root), "no widgets");
                GameObject child = UITools.CreateChild(root);
                child.name = "Child";
                Check.Equal(5, child.layer);
                Check.Equal("\"Root/Child\"", UITools.HierarchyPath(child));
                Check.True(UITools.TopAncestor(child) == root);
                Check.True(UITools.IsDescendant(root.transform, child.transform));
                Check.True(UITools.IsDescendant(child.transform, child.transform), "its own descendant");
                Check.False(UITools.IsDescendant(child.transform, root.transform));
                Check.False(UITools.IsDescendant(null, root.transform));

                TestQuadWidget a = UITools.CreateWidget<TestQuadWidget>(root);
                a.depth = 2;
                TestQuadWidget b = UITools.CreateWidget<TestQuadWidget>(child);
                b.depth = 5;
                Check.Equal(6, UITools.NextFreeDepth(root));
                TestQuadWidget c = UITools.CreateWidget<TestQuadWidget>(root);
                Check.Equal(6, c.depth, "the next free depth");
                Check.Equal(new Vector3(100, 100, 1), c.transform.localScale);
                Check.Equal(5, c.gameObject.layer);
                Check.Equal("KestoEngineTests.TestQuadWidget", c.name);
                Check.True(UITools.FindUpwards<TestQuadWidget>(b.gameObject) == b);
                Check.True(UITools.FindUpwards<UIWidgetPanel>(b.gameObject) == null);
                Check.Equal(null, UITools.FindUpwards<TestQuadWidget>(null));
                Check.Equal("Widget", UITools.TypeLabel<UIWidget>());
                Check.Equal("Camera", UITools.TypeLabel<Camera>());
            }
        }

        public static void TestFitBoxColliderMakesAFittedTrigger()
        {
            using (var scene = new UIKitTestScene())
            {
                Check.Equal(null, UITools.FitBoxCollider(null));
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestQuadWidget w = scene.MakeWidget<TestQuadWidget>(panel, new Vector3(100, 40, 1));
                w.depth = 3;
                w.transform.localPosition = new Vector3(10, 20, 0);
                panel.gameObject.AddComponent<SphereCollider>();
                BoxCollider box = UITools.FitBoxCollider(panel.gameObject);
                Check.True(box != null);
                Check.True(box.isTrigger);
                Check.Equal(new Vector3(10, 20, -1f), box.center, "z: -0.25 x the next free depth, 4");
                Check.Equal(new Vector3(100, 40, 0), box.size);
                Check.True(UITools.FitBoxCollider(panel.gameObject) == box, "a box collider is kept");
            }
        }

        public static void TestActivation()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject root = scene.Make("Root");
                GameObject a = UITools.CreateChild(root);
                GameObject a1 = UITools.CreateChild(a);
                GameObject b = UITools.CreateChild(root);
                a.SetActive(false);
                a1.SetActive(false);
                b.SetActive(false);
                root.SetActive(false);
                UITools.SetBranchActive(root, true);
                Check.True(a.activeSelf && a1.activeSelf && b.activeSelf, "all inactive: the whole branch");
                a.SetActive(false);
                root.SetActive(false);
                UITools.SetBranchActive(root, true);
                Check.True(root.activeSelf && b.activeSelf);
                Check.False(a.activeSelf, "one child active: only the object itself");
                Check.False(UITools.IsActive(a));
                Check.False(UITools.IsActive(null));
                UITools.SetChildrenActive(root, false);
                Check.True(root.activeSelf && !b.activeSelf);
                UITools.SetLayerDeep(root, 7);
                Check.Equal(7, a1.layer);
            }
        }

        public static void TestLayersCamerasAndBranchSnapping()
        {
            using (var scene = new UIKitTestScene())
            {
                Camera cam = scene.Make("Camera").AddComponent<Camera>();
                cam.cullingMask = 1 << 9;
                Check.True(UITools.CameraForLayer(9) == cam);
                Check.True(UITools.CameraForLayer(41) == cam, "layer mod 32");
                Check.True(UITools.CameraForLayer(3) == null);
                Check.Equal(1, UITools.FindAllOfType<Camera>().Length);

                GameObject root = scene.Make("Root");
                root.transform.localPosition = new Vector3(1.4f, 2.6f, 0.5f);
                root.transform.localScale = new Vector3(1.6f, 1f, 1f);
                GameObject plain = UITools.CreateChild(root);
                plain.transform.localPosition = new Vector3(0.4f, 0f, 0f);
                TestQuadWidget w = UITools.CreateWidget<TestQuadWidget>(plain);
                w.transform.localScale = new Vector3(31f, 20f, 1f);
                w.transform.localPosition = new Vector3(10.2f, 0f, 0f);
                UITools.SnapBranchToPixels(root.transform);
                Check.Equal(new Vector3(1, 3, 0), root.transform.localPosition);
                Check.Equal(new Vector3(2, 1, 1), root.transform.localScale);
                Check.Equal(new Vector3(0, 0, 0), plain.transform.localPosition);
                Check.Equal(new Vector3(10.5f, 0, 0), w.transform.localPosition, "the widget snaps itself");
            }
        }

        public static void TestSafeDestroyDetachesAtOnce()
        {
            using (var scene = new UIKitTestScene())
            {
                GameObject root = scene.Make("Root");
                GameObject child = UITools.CreateChild(root);
                Check.Equal(1, root.transform.childCount);
                UITools.SafeDestroy(child);
                Check.Equal(0, root.transform.childCount, "detached before the end of the frame");
                UITools.SafeDestroy(null);
                UITools.SafeDestroyNow(null);
            }
        }

        public static void TestFilesStayInThePersistentDataFolder()
        {
            using (new UIKitTestScene())
            {
                Check.True(UITools.canUseFiles);
                byte[] bytes = Encoding.UTF8.GetBytes("kit");
                Check.True(UITools.WriteFile("ui-tools-test.txt", bytes));
                Check.Equal("kit", Encoding.UTF8.GetString(UITools.ReadFile("ui-tools-test.txt")));
                Check.True(File.Exists(Application.persistentDataPath + "/ui-tools-test.txt"));
                Check.True(UITools.WriteFile("ui-tools-test.txt", null), "null deletes");
                Check.Equal(null, UITools.ReadFile("ui-tools-test.txt"));
                Directory.CreateDirectory(Application.persistentDataPath + "/ui-sub");
                Check.True(UITools.WriteFile("ui-sub/x.txt", bytes), "subfolders are fine");
                Check.True(UITools.WriteFile("ui-sub/x.txt", null));

                string[] unsafeNames = { "../x", "/tmp/x", "ui-sub/../../x", "..", "a\\..\\..\\x", "" };
                foreach (string name in unsafeNames)
                {
                    LogProbe.Clear();
                    Check.False(UITools.WriteFile(name, bytes), "write " + name);
                    Check.Equal(null, UITools.ReadFile(name), "read " + name);
                    Check.Equal(2, LogProbe.Count("Refused the file name"), name);
                }
                Check.False(File.Exists(Path.Combine(Path.GetDirectoryName(Application.persistentDataPath), "x")));

                LogProbe.Clear();
                Check.False(UITools.WriteFile("no-such-folder/x.txt", bytes), "a failing create");
                Check.Equal(1, UIDebugLog.recentLines.Length, "reported on the on-screen log");
            }
        }

        public static void TestFileErrorsAreLoggedAndReturned()
        {
            using (new UIKitTestScene())
            {
                string folder = Application.persistentDataPath;
                byte[] bytes = Encoding.UTF8.GetBytes("kit");
                // A device that takes the create but fails the write: no exception reaches the caller.
                File.Delete(folder + "/ui-full.txt");
                Check.True(UIKitFiles.Link("/dev/full", folder + "/ui-full.txt"), "link made");
                LogProbe.Clear();
                Check.False(UITools.WriteFile("ui-full.txt", bytes), "a failing write");
                Check.Equal(1, LogProbe.Count(UITools.FileWriteError), "logged once");
                File.Delete(folder + "/ui-full.txt");

                // A file too large to read whole (sparse, so it costs no disk).
                using (var big = new FileStream(folder + "/ui-big.bin", FileMode.Create))
                    big.SetLength(3L << 30);
                LogProbe.Clear();
                Check.Equal(null, UITools.ReadFile("ui-big.bin"), "a failing read");
                Check.Equal(1, LogProbe.Count(UITools.FileReadError), "logged once");
                // The stream was closed: the file can be replaced and read back at once.
                Check.True(UITools.WriteFile("ui-big.bin", bytes));
                Check.Equal("kit", Encoding.UTF8.GetString(UITools.ReadFile("ui-big.bin")));
                Check.True(UITools.WriteFile("ui-big.bin", null));
            }
        }

        public static void TestDownloadsStart()
        {
            using (new UIKitTestScene())
            {
                string path = Application.persistentDataPath + "/ui-download.txt";
                File.WriteAllText(path, "data");
                WWW download = UITools.StartDownload("file://" + path);
                Check.True(download != null);
                download.Dispose();
                WWW posted = UITools.StartDownload("file://" + path, null);
                Check.True(posted != null, "a null form downloads plainly");
                posted.Dispose();
                File.Delete(path);
            }
        }

        public static void TestTheEffectsVolumeIsAPreference()
        {
            using (new UIKitTestScene())
            {
                PlayerPrefs.DeleteKey("UIEffectsVolume");
                Check.Same(1f, UITools.effectsVolume);
                UITools.effectsVolume = 0.005f;
                Check.Same(0.005f, PlayerPrefs.GetFloat("UIEffectsVolume"));
                UITools.ResetState();
                Check.Same(0.005f, UITools.effectsVolume, "read back from the preference");
                Check.Equal(null, UITools.PlayClip(null));
                PlayerPrefs.DeleteKey("UIEffectsVolume");
            }
        }

        public static void TestPlayClipFindsAListenerOnTheCamera()
        {
            using (var scene = new UIKitTestScene())
            {
                PlayerPrefs.DeleteKey("UIEffectsVolume");
                AudioClip clip = AudioClip.Create("ui click", 4410, 1, 44100, false, false);
                Check.Equal(null, UITools.PlayClip(clip, 0.01f), "0.01 or less plays nothing");
                Check.Equal(null, UITools.PlayClip(clip), "no listener and no camera");
                Camera cam = scene.Make("Camera").AddComponent<Camera>();
                AudioSource source = UITools.PlayClip(clip, 0.5f, 1.5f);
                Check.True(source != null, "played");
                Check.True(cam.GetComponent<AudioListener>() != null, "a listener added to the camera");
                Check.True(source.gameObject == cam.gameObject);
                Check.Same(1.5f, source.pitch);
                Check.True(UITools.PlayClip(clip) == source, "the same source again");
                cam.GetComponent<AudioListener>().enabled = false;
                Check.Equal(null, UITools.PlayClip(clip), "a disabled listener");
                KestoEngine.Object.DestroyImmediate(clip);
            }
        }

        public static void TestReflectedTextReachesTheCopyBuffer()
        {
            using (new UIKitTestScene())
            {
                string before = GUIUtility.systemCopyBuffer;
                UITools.reflectedText = "copied by the kit";
                Check.Equal("copied by the kit", GUIUtility.systemCopyBuffer);
                Check.Equal("copied by the kit", UITools.reflectedText);
                GUIUtility.systemCopyBuffer = before;
            }
        }
    }
}
