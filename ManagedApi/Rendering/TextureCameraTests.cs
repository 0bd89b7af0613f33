using System;
using KestoEngine;

namespace KestoEngineTests
{
    // Run after the native fixture made "Texture Camera" (depth -10, a 64 x 32 target) and
    // "Empty Target Camera" (a 0 x 0 target) next to the managed screen cameras made here.
    public class TextureCameraTests
    {
        public static void TestScreenCamerasComeBeforeTextureCamerasWhateverTheirDepths()
        {
            Camera texture = GameObject.Find("Texture Camera").camera;
            Camera screen = new GameObject("Deep Screen Camera", typeof(Camera)).camera;
            screen.depth = 20.0f;
            Camera[] all = Camera.allCameras;
            int t = Array.IndexOf(all, texture), s = Array.IndexOf(all, screen);
            Check.True(t >= 0 && s >= 0, "both cameras listed");
            Check.True(s < t, "the screen camera of depth 20 before the texture camera of depth -10");
            Check.Equal(new Rect(0.0f, 0.0f, 64.0f, 32.0f), texture.pixelRect, "the target's size");
            KestoEngine.Object.DestroyImmediate(screen.gameObject);
        }

        public static void TestAZeroSizeTargetGivesAnEmptyPixelRect()
        {
            Camera camera = GameObject.Find("Empty Target Camera").camera;
            Check.Equal(new Rect(0.0f, 0.0f, 0.0f, 0.0f), camera.pixelRect, "pixelRect");
            Check.Equal(0.0f, camera.pixelWidth, "pixelWidth");
        }
    }
}
