using System;
using System.Collections;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenCameraFadeTests
    {
        static void Clear()
        {
            if (MotionTween.fadeObject)
                KestoEngine.Object.DestroyImmediate(MotionTween.fadeObject);
            MotionTween.fadeObject = null;
        }

        public static void TestAScreenTextureIsTheScreensSizeInOneColour()
        {
            using (new TweenTestScene())
            {
                Color color = new Color(0.2f, 0.4f, 0.6f, 1f);
                Texture2D texture = MotionTween.MakeScreenTexture(color);
                Check.Equal(Screen.width, texture.width);
                Check.Equal(Screen.height, texture.height);
                Check.Equal(TextureFormat.ARGB32, texture.format);
                Color[] pixels = texture.GetPixels();
                Check.Equal(Screen.width * Screen.height, pixels.Length);
                int off = 0;
                foreach (Color p in pixels)
                    if (Math.Abs(p.r - 0.2f) > 0.01f || Math.Abs(p.g - 0.4f) > 0.01f || Math.Abs(p.b - 0.6f) > 0.01f || p.a != 1f)
                        ++off;
                Check.Equal(0, off, "every pixel");
                KestoEngine.Object.DestroyImmediate(texture);
            }
        }

        // One fade at a time: a second create while one is alive gives null and changes nothing.
        public static void TestTheCameraFadeLifecycle()
        {
            using (new TweenTestScene())
            {
                Clear();
                GameObject fade = MotionTween.CreateCameraFade();
                Check.True(fade != null && fade == MotionTween.fadeObject);
                Check.Equal(TweenErrors.CameraFadeObjectName, fade.name);
                Check.True(fade.transform.position == new Vector3(0.5f, 0.5f, 999999f));
                GUITexture texture = fade.guiTexture;
                Check.True(texture != null, "a GUI texture");
                Check.True(texture.color == new Color(0.5f, 0.5f, 0.5f, 0f), "invisible: " + texture.color);
                Check.True(texture.texture != null && texture.texture.width == Screen.width, "a screen texture");

                Check.True(MotionTween.CreateCameraFade(null, 3) == null, "a second create");
                Check.True(MotionTween.CreateCameraFade() == null);
                Check.True(MotionTween.fadeObject == fade && fade.transform.position.z == 999999f, "the first stays");

                MotionTween.SetCameraFadeDepth(5);
                Check.True(fade.transform.position == new Vector3(0.5f, 0.5f, 5f));
                var other = new Texture2D(4, 4);
                MotionTween.SwapCameraFadeTexture(other);
                Check.True(texture.texture == other);

                MotionTween.DestroyCameraFade();
                Check.True(MotionTween.fadeObject, "gone only at the end of the frame");
                TweenFrames.Step(0.02);
                Check.False(MotionTween.fadeObject, "destroyed");
                Check.True(object.ReferenceEquals(MotionTween.fadeObject, fade), "the field is not cleared");
                MotionTween.SetCameraFadeDepth(7);
                MotionTween.SwapCameraFadeTexture(null);
                MotionTween.DestroyCameraFade();
                GameObject again = MotionTween.CreateCameraFade(other);
                Check.True(again != null && again != fade, "a new one");
                Check.True(again.guiTexture.texture == other);
                Check.True(again.transform.position.z == 999999f, "the default depth");
                Clear();
                KestoEngine.Object.DestroyImmediate(other);
            }
        }

        // The fades run colour tweens on the fade object, and report when there is none.
        public static void TestTheCameraFadeTweens()
        {
            using (new TweenTestScene())
            {
                Clear();
                LogProbe.Clear();
                MotionTween.FadeCameraToward(0.5f, 2f);
                MotionTween.FadeCameraFrom(MotionTween.MakeArgs("extent", 0.5f));
                Check.Equal(2, LogProbe.Count(TweenErrors.CameraFadeMissingError));
                Check.Equal(0, MotionTween.runningTweens.Count);

                GameObject fade = MotionTween.CreateCameraFade();
                GUITexture texture = fade.guiTexture;
                MotionTween.FadeCameraFrom(0.6f, 0.1f);
                Check.Same(0.6f, texture.color.a, "raised at once");
                float[] expected = { 0.6f, 0.48f, 0.36f, 0.24f, 0.12f, 0f, 0f };
                for (int i = 0; i < expected.Length; ++i)
                {
                    TweenFrames.Step(0.02);
                    Check.Near(expected[i], texture.color.a, 1e-5, "alpha after frame " + (i + 1));
                }
                Check.Same(0f, texture.color.a);
                Check.Same(0.5f, texture.color.r, "the colour stays");

                MotionTween.FadeCameraToward(1f, 0.04f);
                TweenFrames.Run(4);
                Check.Same(1f, texture.color.a, "fade toward");
                Check.Equal(0, LogProbe.Count("MotionTween on"));
                Clear();
            }
        }
    }
}
