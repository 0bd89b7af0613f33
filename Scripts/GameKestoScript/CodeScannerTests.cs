using KestoEngine;

namespace KestoEngineTests
{
    public static class CodeScannerTests
    {
        const string Codes = "name,code\nmk0002,ABCD\n";
        const int Began = 0, Ended = 3;

        // The scanner's scene: camera, background, grid and marker parent found by name, the scan
        // panel, the plane and marker prefabs and the cover texture as resources. The simulated
        // device (720 x 1280 at 320 dpi) gives a grid of 8 x 6 cells of 60 pixels from (120, 460).
        sealed class ScanWorld : System.IDisposable
        {
            public readonly RoadWorld world = new RoadWorld();
            public readonly CodeScanPanel panel;
            public readonly CodeScanner scanner;
            public readonly Camera camera;

            public ScanWorld(bool simulate)
            {
                UIKitInput.Reset();
                UIKitTextAssets.Make(GameNames.TableFolder + GameNames.CodeTable, Codes, true);
                panel = CodeScanPanelTests.MakePanel(world);
                panel.gameObject.name = CodeScanner.PanelName;
                camera = world.Make(CodeScanner.CameraName).AddComponent<Camera>();
                camera.orthographic = true;
                camera.orthographicSize = 100f;
                Plane(world.Make(CodeScanner.BackgroundName));
                Plane(world.Make(CodeScanner.GridName));
                world.Make(CodeScanner.MarkerParentName);
                GameObject templates = world.Make("ScanTemplates");
                templates.SetActive(false);
                UIKitTextAssets.AddObject(CodeScanner.PlanePrefab, Plane(RoadWorld.Child(templates, "Plane")));
                UIKitTextAssets.AddObject(CodeScanner.MarkerPrefab, Plane(RoadWorld.Child(templates, "Marker")));
                UIKitTextAssets.AddObject(CodeScanner.CoverPrefix + CodeScanner.DebugCoverName, new Texture2D(4, 4));
                GameObject go = world.Make("Scanner");
                go.SetActive(false);
                scanner = go.AddComponent<CodeScanner>();
                scanner.simulateDevice = simulate;
                go.SetActive(true);
                UIKitFrames.Steps(1, RoadWorld.Frame);
            }

            static GameObject Plane(GameObject go)
            {
                go.AddComponent<MeshFilter>();
                go.AddComponent<MeshRenderer>().material = new Material(Shader.Find("Kesto UI/Vertex Color"));
                return go;
            }

            public void Fixed(int steps)
            {
                for (int i = 0; i < steps; ++i)
                    scanner.SendMessage("FixedUpdate");
            }

            // Steps to the cover's stop line: input begins.
            public void CoverDown()
            {
                int steps = 0;
                while (!scanner.coverArrived && steps < 1000)
                {
                    Fixed(1);
                    ++steps;
                }
                Check.True(scanner.accepting, "input after the cover");
            }

            public static float CellX(int column) { return 120f + 60f * column + 30f; }
            public static float CellY(int row) { return 460f + 60f * row + 30f; }

            // A press of mouse button 0 on a cell (the simulated device's taps).
            public void Click(int column, int row)
            {
                UIKitInput.Mouse(CellX(column), CellY(row));
                UIKitInput.SetKey(323, true);
                UIKitFrames.Steps(1, RoadWorld.Frame);
                UIKitInput.SetKey(323, false);
                UIKitFrames.Steps(1, RoadWorld.Frame);
            }

            // Fixed steps up to the countdown's tick after the given number of seconds.
            public void Seconds(int seconds)
            {
                Fixed(50 - scanner.stepCounter + 50 * (seconds - 1));
            }

            // The cover plane stands at the root, as the viewer finds it to remove it.
            public void Dispose()
            {
                foreach (GameObject tagged in GameObject.FindGameObjectsWithTag(GameNames.ViewerTag))
                    Object.DestroyImmediate(tagged);
                UIKitInput.SetKey(323, false);
                world.Dispose();
            }
        }

        public static void TestTheGridAndTheStopLineFollowTheScreen()
        {
            using (var scan = new ScanWorld(true))
            {
                CodeScanner s = scan.scanner;
                // (width, height, dpi, grid w, grid h, cell w, cell h, layout scale, stop line)
                var cases = new[] {
                    new { w = 320f, h = 480f, dpi = 163f, gw = 240f, gh = 186f, cw = 30f, ch = 31f, scale = 0.6f, stop = StopLineOf(480f) },
                    new { w = 640f, h = 1136f, dpi = 326f, gw = 488f, gh = 372f, cw = 61f, ch = 62f, scale = 640f / 480f, stop = 2197 },
                    new { w = 720f, h = 1280f, dpi = 320f, gw = 480f, gh = 360f, cw = 60f, ch = 60f, scale = 1.5f, stop = StopLineOf(1280f) },
                };
                foreach (var c in cases)
                {
                    s.screenWidth = c.w;
                    s.screenHeight = c.h;
                    s.dpi = c.dpi;
                    s.ComputeLayout();
                    string at = c.w + " x " + c.h + " at " + c.dpi;
                    Check.Same(c.gw, s.gridWidthPx, "grid width " + at);
                    Check.Same(c.gh, s.gridHeightPx, "grid height " + at);
                    Check.Same(c.cw, s.cellWidth, "cell width " + at);
                    Check.Same(c.ch, s.cellHeight, "cell height " + at);
                    Check.Near(c.scale, s.layoutScale, 1e-5, "layout scale " + at);
                    Check.Equal(c.stop, s.coverStopY, "stop line " + at);
                }
                Check.Equal(2190, (int)((232f + 568f - 540f) * 960f / 1136f) * 10, "truncating first would lose 7");
            }
            // Start on the simulated device: the camera, the planes and the panel's set-up.
            using (var scan = new ScanWorld(true))
            {
                CodeScanner s = scan.scanner;
                Check.Near(150.0, scan.camera.orthographicSize, 1e-4, "the camera's size x 1.5");
                Check.Equal(48, s.cellSymbols.Count, "48 cells");
                Check.Equal("A", (string)s.cellSymbols[CodeScanner.CellKey(0, 0)]);
                GameObject cover = GameObject.Find(CodeScanner.CoverPlaneName);
                Check.True(cover != null && cover.tag == GameNames.ViewerTag, "the cover, tagged");
                Check.True(cover.renderer.material.mainTexture != null, "textured");
                Check.Equal("Kesto UI/Vertex Color", cover.renderer.material.shader.name, "a plane shader name that finds nothing keeps the plane's own");
                Check.False(GameObject.Find(CodeScanner.CardPlaneName) != null, "the card plane hidden under the markers");
                Check.Equal(new Vector3(720f, 1f, 1280f), cover.transform.localScale);
                Check.False(scan.panel.numberObject.activeSelf || scan.panel.scanArea.activeSelf, "the panel's parts hidden at set-up");
                Check.Equal("1", scan.panel.numberObject.GetComponent<UISpriteWidget>().spriteName, "the step shown every frame");
                Check.False(s.accepting, "no input while the cover moves");
                int steps = 0;
                while (!s.coverArrived)
                {
                    scan.Fixed(1);
                    ++steps;
                }
                Check.Equal(s.coverStopY / 50 + 2, steps, "50 a step, then the stop");
                Check.True(cover == s.coverPlane, "the cover found by name");
                Check.Same(-s.coverStopY, s.coverPlane.transform.localPosition.y);
                scan.Fixed(1);
                Check.True(scan.panel.scanArea.activeSelf && scan.panel.guideObject.activeSelf, "guides while accepting");
                // The cover tints to clear over a second; clear, it is no longer drawn.
                Check.True(cover.renderer.enabled, "drawn while it tints");
                RoadWorld.Wait(1.2);
                scan.Fixed(1);
                Check.False(cover.renderer.enabled, "not drawn once clear");
            }
        }

        static int StopLineOf(float h) { return (int)((232f + h / 2f - 540f) * 960f / h * 10f); }

        public static void TestFourTapsOfATableCodeAreAcceptedForGood()
        {
            using (var scan = new ScanWorld(true))
            {
                scan.CoverDown();
                for (int c = 0; c < 3; ++c)
                    scan.Click(c, 0);
                Check.Equal(3, scan.scanner.tapCount);
                Check.Equal("ABC", scan.scanner.codeText);
                GameObject marker = GameObject.Find(CodeScanner.TapMarkerPrefix + "1");
                Check.Same((60f + 30f - 240f) * 10f, marker.transform.position.x, "the second marker over its cell");
                Check.True(GameObject.Find(CodeScanner.TapMarkerPrefix + "4").renderer.enabled, "the debug mode draws its touch indicator");
                Check.Equal("4", scan.panel.numberObject.GetComponent<UISpriteWidget>().spriteName);
                scan.Click(3, 0);
                Check.Equal("ABCD", scan.panel.codeText, "the code handed over");
                Check.True(scan.panel.ready, "ready with it");
                Check.Equal(CodeScanPanel.FoundText, scan.panel.resultLabelObject.GetComponent<UILabelWidget>().text);
                Check.False(scan.scanner.accepting, "checking");
                Check.Equal("", scan.scanner.codeText, "markers reset");
                scan.panel.ready = false;
                scan.Seconds(2);
                Check.Equal(0, scan.scanner.countdown);
                Check.True(scan.panel.ready, "ready again after 2 s");
                scan.Click(0, 0);
                Check.Equal("", scan.scanner.codeText, "no more taps");
                scan.Fixed(60);
                Check.False(scan.scanner.accepting, "accepted for good");
            }
        }

        public static void TestARejectedCodeOrAPauseClearsAndInputGoesOn()
        {
            using (var scan = new ScanWorld(true))
            {
                scan.CoverDown();
                foreach (int c in new[] { 3, 2, 1, 0 })
                    scan.Click(c, 0);
                Check.Equal(CodeScanPanel.NotFoundText, scan.panel.resultLabelObject.GetComponent<UILabelWidget>().text, "DCBA is no code");
                Check.False(scan.panel.ready);
                scan.Seconds(2);
                Check.True(scan.scanner.accepting, "input again after the check");
                Check.True(scan.panel.retryObject.activeSelf, "the result cleared");

                // Three taps, then 5 s without a fourth: all cleared, input goes on.
                scan.Fixed(50 - scan.scanner.stepCounter);
                for (int c = 0; c < 3; ++c)
                    scan.Click(c, 1);
                scan.panel.retryObject.SetActive(false);
                Check.Equal(3, scan.scanner.tapCount);
                scan.Seconds(4);
                Check.Equal(1, scan.scanner.countdown);
                Check.Equal(3, scan.scanner.tapCount, "not yet after 4 s");
                scan.Seconds(1);
                Check.Equal(0, scan.scanner.tapCount);
                Check.Equal("", scan.scanner.codeText);
                Check.Same(-10000f, GameObject.Find(CodeScanner.TapMarkerPrefix + "0").transform.position.x, "markers gone");
                Check.True(scan.panel.retryObject.activeSelf, "cleared again");
                Check.True(scan.scanner.accepting);
                scan.Fixed(50);
                scan.Click(0, 0);
                Check.Equal("A", scan.scanner.codeText, "input goes on");
                // A tap outside the grid, or on its edge, is ignored.
                UIKitInput.Mouse(120.5f, ScanWorld.CellY(0));
                UIKitInput.SetKey(323, true);
                UIKitFrames.Steps(1, RoadWorld.Frame);
                UIKitInput.SetKey(323, false);
                UIKitFrames.Steps(1, RoadWorld.Frame);
                Check.Equal("A", scan.scanner.codeText, "the edge");
            }
        }

        public static void TestOnlyTheSecondTouchTaps()
        {
            using (var scan = new ScanWorld(true))
            {
                scan.CoverDown();
                // The device's own screen from here on: touches, not the mouse.
                scan.scanner.simulateDevice = false;
                float x = ScanWorld.CellX(0), y = ScanWorld.CellY(0);
                UIKitInput.Finger(0, Began, x, y, 1);
                UIKitInput.Frame();
                UIKitFrames.Steps(1, RoadWorld.Frame);
                Check.Equal(0, scan.scanner.tapCount, "one touch never taps");
                GameObject indicator = GameObject.Find(CodeScanner.TapMarkerPrefix + "4");
                Check.Same(-360f * 10f, indicator.transform.position.x, "the touch indicator");
                Check.False(indicator.renderer.enabled, "not drawn outside the debug mode");
                Check.True(GameObject.Find(CodeScanner.TapMarkerPrefix + "0").renderer.enabled, "a tap's marker is");
                UIKitInput.Finger(1, Began, ScanWorld.CellX(1), y, 1);
                UIKitInput.Frame();
                UIKitFrames.Steps(1, RoadWorld.Frame);
                Check.Equal(1, scan.scanner.tapCount, "the second touch taps");
                Check.Equal("B", scan.scanner.codeText, "on its own cell");
                UIKitInput.Finger(1, Ended, ScanWorld.CellX(1), y, 1);
                UIKitInput.Finger(0, Ended, x, y, 1);
                UIKitInput.Frame();
                UIKitFrames.Steps(1, RoadWorld.Frame);
                UIKitInput.Frame();
                UIKitFrames.Steps(1, RoadWorld.Frame);
                Check.Same(-10000f, GameObject.Find(CodeScanner.TapMarkerPrefix + "4").transform.position.x, "no touch, no indicator");
            }
        }
    }
}
