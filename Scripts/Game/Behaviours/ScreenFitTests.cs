using KestoEngine;

namespace KestoEngineTests
{
    public static class ScreenFitTests
    {
        public static void TestBackdropWrapsWithoutAGap()
        {
            float[] starts = { 0f, 0.5f };
            foreach (float start in starts)
            {
                using (var s = new UpdateManagerScope())
                {
                    GameObject backdrop = s.scene.Make("Backdrop");
                    GameObject tile = s.scene.Make("Tile");
                    tile.transform.parent = backdrop.transform;
                    tile.transform.localScale = new Vector3(640f, 100f, 1f);
                    tile.transform.localPosition = new Vector3(start, 7f, 2f);
                    var scroll = backdrop.AddComponent<ScrollingBackdrop>();
                    UIKitFrames.Step(1.0 / 30.0);
                    Check.True(scroll.tileA == tile, "its first child");
                    Transform a = scroll.tileA.transform, b = scroll.tileB.transform;
                    Check.True(b.parent == backdrop.transform, "the copy is a child too");
                    Check.Equal(new Vector3(640f, 100f, 1f), b.localScale);
                    Check.Near(start + 640f - 1f, b.localPosition.x, 1e-3, "laid right next to it, then moved once");
                    for (int frame = 2; frame <= 700; ++frame)
                    {
                        UIKitFrames.Step(1.0 / 30.0);
                        float gap = Mathf.Abs(a.localPosition.x - b.localPosition.x);
                        if (Mathf.Abs(gap - 640f) > 1e-2)
                            Check.Fail("frame " + frame + " from " + start + ": the tiles are " + gap + " apart");
                        if (frame == 640)
                        {
                            Check.Near(start == 0f ? 640f : -639.5f + 0f, a.localPosition.x, 1e-3, "after 640 frames, from " + start);
                            Check.Near(start == 0f ? 0f : 0.5f, b.localPosition.x, 1e-3);
                        }
                    }
                    Check.Near(7.0, a.localPosition.y, 1e-5, "the row's y and z are kept across wraps");
                    Check.Near(2.0, b.localPosition.z, 1e-5);
                }
            }
        }

        public static void TestAdjustersOnLayoutSizes()
        {
            int width = ScreenMetrics.layoutWidth, height = ScreenMetrics.layoutHeight;
            int[][] sizes = { new[] { 640, 960, 0 }, new[] { 750, 1334, 55 }, new[] { 768, 1024, 64 }, new[] { 640, 1136, 0 } };
            try
            {
                foreach (int[] size in sizes)
                {
                    using (var s = new UpdateManagerScope())
                    {
                        ScreenMetrics.layoutWidth = size[0];
                        ScreenMetrics.layoutHeight = size[1];
                        string what = size[0] + " x " + size[1];
                        GameObject left = s.scene.Make("Left"), right = s.scene.Make("Right");
                        left.transform.localPosition = right.transform.localPosition = new Vector3(100f, 20f, 3f);
                        var shiftLeft = left.AddComponent<ScreenFitShiftLeft>();
                        var shiftRight = right.AddComponent<ScreenFitShiftRight>();
                        GameObject root = s.scene.Make("Sprites");
                        var sprites = new UISpriteWidget[3];
                        for (int i = 0; i < 3; ++i)
                        {
                            sprites[i] = UITools.CreateWidget<UISpriteWidget>(root);
                            sprites[i].transform.localScale = new Vector3(10f, 20f, 3f);
                        }
                        var byHeight = sprites[0].gameObject.AddComponent<ScreenFitHeightScale>();
                        var full = sprites[1].gameObject.AddComponent<ScreenFitFullLayout>();
                        var wide = sprites[2].gameObject.AddComponent<ScreenFitFullWidth>();
                        UIKitFrames.Step(0.02);
                        UIKitFrames.Step(0.02);
                        Check.Same(size[2], shiftLeft.offset, what);
                        Check.Same(size[2], shiftRight.offset, what);
                        Check.Equal(new Vector3(100f - size[2], 20f, 3f), left.transform.localPosition, what + " left");
                        Check.Equal(new Vector3(100f + size[2], 20f, 3f), right.transform.localPosition, what + " right");
                        float factor = size[1] / 960f;
                        Check.Same(factor, byHeight.factor, what);
                        Check.Equal(new Vector3(10f * factor, 20f * factor, 3f), sprites[0].transform.localScale, what + " by height");
                        Check.Same(size[0], full.width, what);
                        Check.Same(size[1], full.height, what);
                        Check.Equal(new Vector3(size[0], size[1], 1f), sprites[1].transform.localScale, what + " full");
                        Check.Same(size[0], wide.width, what);
                        Check.Equal(new Vector3(size[0], 20f, 1f), sprites[2].transform.localScale, what + " full width");
                    }
                }
            }
            finally
            {
                ScreenMetrics.layoutWidth = width;
                ScreenMetrics.layoutHeight = height;
            }
        }
    }
}
