using KestoEngine;

namespace KestoEngineTests
{
    public static class CodeScanPanelTests
    {
        // The panel as the viewer page holds it: sprites for the frame, number, guide and scan
        // area (with its alpha tween), a result label and the retry object.
        public static CodeScanPanel MakePanel(RoadWorld world)
        {
            GameObject root = world.Make("ScanPanel");
            CodeScanPanel panel = root.AddComponent<CodeScanPanel>();
            panel.frameObject = RoadWorld.Child(root, "Frame");
            OwnSprite(world, panel.frameObject);
            panel.numberObject = RoadWorld.Child(root, "Number");
            OwnSprite(world, panel.numberObject);
            panel.guideObject = RoadWorld.Child(root, "Guide");
            panel.scanArea = RoadWorld.Child(root, "ScanArea");
            OwnSprite(world, panel.scanArea);
            UIAlphaTween tween = panel.scanArea.AddComponent<UIAlphaTween>();
            tween.durationSeconds = 1f;
            tween.enabled = false;
            panel.resultLabelObject = RoadWorld.Child(root, "Result");
            panel.resultLabelObject.AddComponent<UILabelWidget>();
            panel.retryObject = RoadWorld.Child(root, "Retry");
            return panel;
        }

        // A sprite on the object itself, as the panel's handlers take it.
        public static UISpriteWidget OwnSprite(RoadWorld world, GameObject go)
        {
            UISpriteWidget sprite = go.AddComponent<UISpriteWidget>();
            sprite.atlas = world.atlas;
            sprite.spriteName = "btn";
            return sprite;
        }

        public static void TestTheScanAreaMovesByScreenClass()
        {
            try
            {
                // (retina tablet, width ratio, high density, reference dpi, low density 720, dpi, expected for 100)
                var cases = new[] {
                    new { retina = true, ratio = 0.5f, high = false, reference = 0f, low = false, dpi = 264f, shift = 5f },
                    new { retina = true, ratio = 0.5f, high = true, reference = 284.4f, low = true, dpi = 264f, shift = 5f },
                    new { retina = false, ratio = 1f, high = true, reference = 284.4f, low = false, dpi = 568.8f, shift = 5f },
                    new { retina = false, ratio = 1f, high = false, reference = 235.2749f, low = true, dpi = 240f, shift = 100f / 11f },
                    new { retina = false, ratio = 1f, high = false, reference = 326f, low = false, dpi = 326f, shift = 10f },
                };
                foreach (var c in cases)
                {
                    ScreenMetrics.Compute(0, 640, 960, c.dpi);
                    ScreenMetrics.isRetinaTablet = c.retina;
                    ScreenMetrics.widthRatio = c.ratio;
                    ScreenMetrics.isHighDensity = c.high;
                    ScreenMetrics.referenceDpi = c.reference;
                    ScreenMetrics.isLowDensity720 = c.low;
                    Check.Near(c.shift, CodeScanPanel.ScanAreaShift(100f, c.dpi), 1e-4, "retina " + c.retina + " high " + c.high + " low " + c.low);
                }
                using (var world = new RoadWorld())
                {
                    CodeScanPanel panel = MakePanel(world);
                    panel.scanArea.transform.localPosition = new Vector3(0f, 7f, 0f);
                    panel.MoveScanArea(100f);
                    Check.Same(17f, panel.scanArea.transform.localPosition.y, "a default screen moves it by 10");
                    panel.MatchScanArea(new Vector3(3f, 1f, 5f));
                    Check.Equal(new Vector3(3f, 5f, 1f), panel.scanArea.transform.localScale, "the plane's x and z");
                    panel.ShowNumber(7);
                    Check.Equal("7", panel.numberObject.GetComponent<UISpriteWidget>().spriteName);
                }
            }
            finally
            {
                ScreenMetrics.Compute(0, 640, 960, 326f);
            }
        }

        public static void TestTheResultHandlersStopTheScanAreaWhiteOnlyBeforeTheScan()
        {
            using (var world = new RoadWorld())
            {
                CodeScanPanel panel = MakePanel(world);
                UIAlphaTween tween = panel.scanArea.GetComponent<UIAlphaTween>();
                UISpriteWidget area = panel.scanArea.GetComponent<UISpriteWidget>();
                tween.enabled = true;
                area.color = new Color(1f, 1f, 1f, 0.25f);
                panel.ShowResult(false);
                Check.False(tween.enabled, "stopped before the scan");
                Check.Equal(Color.white, area.color, "white");
                Check.True(panel.resultLabelObject.activeSelf && !panel.numberObject.activeSelf && !panel.guideObject.activeSelf, "the result alone");
                Check.Equal(CodeScanPanel.NotFoundText, panel.resultLabelObject.GetComponent<UILabelWidget>().text);
                Check.False(panel.retryObject.activeSelf, "no retry with a result");

                panel.ClearResult();
                Check.True(tween.enabled, "the clear handler starts it again before the scan");
                Check.False(panel.resultLabelObject.activeSelf, "result hidden");
                Check.True(panel.retryObject.activeSelf, "retry shown");

                panel.StartScan();
                Check.False(panel.beforeScan, "the scan has begun");
                UIKitFrames.Steps(1, RoadWorld.Frame);
                Check.True(area.color.a < 0.1f, "the fade starts from transparent: " + area.color.a);
                Check.Equal(Color.white, new Color(area.color.r, area.color.g, area.color.b, 1f), "white");
                Check.Equal(CodeScanPanel.ScanAreaSprite, area.spriteName);
                Check.Same(0f, tween.startValue);
                Check.Same(1f, tween.endValue);
                Check.Equal(UITweener.TweenRepeat.PlayOnce, tween.repeat);
                RoadWorld.Wait(1.2);
                Check.Near(1.0, area.color.a, 1e-3, "faded in once");
                Check.False(tween.enabled, "and done");

                area.color = new Color(1f, 1f, 1f, 0.5f);
                panel.ShowResult(true);
                Check.Near(0.5, area.color.a, 1e-6, "after the scan the result leaves the area alone");
                Check.Equal(CodeScanPanel.FoundText, panel.resultLabelObject.GetComponent<UILabelWidget>().text);
                panel.HideAll();
                Check.False(panel.scanArea.activeSelf || panel.resultLabelObject.activeSelf, "all hidden");
                panel.ShowGuides();
                Check.True(panel.scanArea.activeSelf && panel.numberObject.activeSelf && panel.guideObject.activeSelf, "guides shown");
            }
        }
    }
}
