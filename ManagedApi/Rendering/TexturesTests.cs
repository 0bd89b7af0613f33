using System;
using KestoEngine;

namespace KestoEngineTests
{
    // Run with the engine classes registered.
    public class TextureTests
    {
        public static void TestScriptTexturesTakeTheirDefaults()
        {
            var square = new Texture2D(8, 8);
            Check.True(square, "bound to an engine texture");
            Check.Equal(8, square.width, "width");
            Check.Equal(8, square.height, "height");
            Check.Equal(TextureFormat.ARGB32, square.format, "format");
            Check.Equal(4, square.mipmapCount, "full chain");

            var strip = new Texture2D(256, 64, TextureFormat.RGB24, false);
            Check.Equal(TextureFormat.RGB24, strip.format, "given format");
            Check.Equal(1, strip.mipmapCount, "no chain");
            Check.Equal(9, new Texture2D(256, 3, TextureFormat.Alpha8, true, true).mipmapCount, "chain of the larger side");
            Check.Equal(1, new Texture2D(1, 1).mipmapCount, "one pixel");
        }

        public static void TestRefusedParametersRaiseAndLeaveTheTextureUnbound()
        {
            var cases = new[] {
                new { width = 10001, height = 4, format = TextureFormat.ARGB32 },
                new { width = 4, height = -1, format = TextureFormat.ARGB32 },
                new { width = 4, height = 4, format = (TextureFormat)14 },
                new { width = 4, height = 4, format = (TextureFormat)0 },
                new { width = 4, height = 4, format = (TextureFormat)48 },
            };
            foreach (var c in cases)
            {
                try
                {
                    new Texture2D(c.width, c.height, c.format, false);
                    Check.Fail("created " + c);
                }
                catch (KestoException e)
                {
                    Check.Equal("Failed to create texture because of invalid parameters.", e.Message, c.ToString());
                }
            }
            Check.Equal(10000, new Texture2D(10000, 10000, TextureFormat.PVRTC_RGB2, false).width, "largest size");
        }

        public static void TestSizeSettersAlwaysThrow()
        {
            var texture = new Texture2D(2, 2);
            foreach (bool setWidth in new[] { true, false })
            {
                try
                {
                    if (setWidth)
                        texture.width = 2;
                    else
                        texture.height = 2;
                    Check.Fail("no exception");
                }
                catch (KestoException)
                {
                    Check.Fail("not an engine exception");
                }
                catch (Exception e)
                {
                    Check.Equal(typeof(Exception), e.GetType(), "the general exception");
                }
            }
            Check.Equal(2, texture.width, "unchanged");
        }

        public static void TestNullTexturesRaiseNullReference()
        {
            var getWidth = typeof(Texture).GetMethod("Internal_GetWidth",
                System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
            try
            {
                getWidth.Invoke(null, new object[] { null });
                Check.Fail("no exception");
            }
            catch (System.Reflection.TargetInvocationException e)
            {
                Check.True(e.InnerException is NullReferenceException, "null reference");
            }
        }

        public static void TestResultArraysAreSizedByTheMipLevel()
        {
            var texture = new Texture2D(256, 128);
            // mip level, elements of GetPixels32
            int[][] cases = { new[] { 0, 32768 }, new[] { 1, 8192 }, new[] { 8, 1 }, new[] { 40, 1 }, new[] { -3, 32768 } };
            foreach (int[] c in cases)
                Check.Equal(c[1], texture.GetPixels32(c[0]).Length, "mip " + c[0]);
            Check.Equal(6, texture.GetPixels(1, 1, 3, 2).Length, "a block");
            foreach (int[] size in new[] { new[] { 0, 4 }, new[] { 4, -1 }, new[] { 65536, 65536 } })
            {
                LogProbe.Clear();
                Check.Equal(0, texture.GetPixels(0, 0, size[0], size[1]).Length, "block " + size[0] + " x " + size[1]);
                Check.Equal(1, LogProbe.Count("Width and height must be positive"), "message of " + size[0] + " x " + size[1]);
            }
        }

        public static void TestPixelsAndSettingsReadBack()
        {
            var texture = new Texture2D(2, 2, TextureFormat.ARGB32, false);
            texture.SetPixels32(new[] { new Color32(255, 0, 0, 255), new Color32(0, 255, 0, 255), new Color32(0, 0, 255, 255), new Color32(255, 255, 255, 255) });
            texture.Apply();
            Check.Equal(new Color32(0, 0, 255, 255), texture.GetPixels32()[2], "third texel");
            texture.SetPixel(1, 1, Color.black);
            Check.Equal(Color.black, texture.GetPixel(1, 1), "one pixel");
            byte[] png = texture.EncodeToPNG();
            Check.True(png.Length > 8 && png[0] == 0x89 && png[1] == (byte)'P', "a PNG");
            texture.filterMode = FilterMode.Point;
            texture.wrapMode = TextureWrapMode.Clamp;
            texture.anisoLevel = 3;
            texture.mipMapBias = 0.5f;
            Check.Equal(FilterMode.Point, texture.filterMode, "filter");
            Check.Equal(TextureWrapMode.Clamp, texture.wrapMode, "wrap");
            Check.Equal(3, texture.anisoLevel, "aniso");
            Check.Same(0.5f, texture.mipMapBias, "bias");
            Check.Same(0.5f, texture.texelSize.x, "texel width");
        }

        public static void TestUnreadableTexturesRaiseForPixelCallsOnly()
        {
            var texture = new Texture2D(4, 4);
            texture.Apply(false, true);
            string message = "Texture '' is not readable, the texture memory can not be accessed from scripts. You can make the texture readable in the Texture Import Settings.";
            System.Action[] raising = {
                () => texture.Apply(),
                () => texture.GetPixels32(),
                () => texture.SetPixel(0, 0, Color.red),
                () => texture.EncodeToPNG(),
                () => texture.Resize(2, 2),
            };
            for (int i = 0; i < raising.Length; ++i)
                Check.Equal(message, Check.Throws<KestoException>(raising[i], "call " + i).Message, "call " + i);
            LogProbe.Clear();
            Check.False(texture.Resize(2, 2, TextureFormat.ARGB32, false), "the four-argument resize refuses");
            Check.Equal(1, LogProbe.Count("Texture is not readable."), "and logs");
        }

        public static void TestPackingSkipsNullAndUnreadableTextures()
        {
            var atlas = new Texture2D(4, 4);
            var unreadable = new Texture2D(8, 8);
            unreadable.Apply(false, true);
            LogProbe.Clear();
            Rect[] rects = atlas.PackTextures(new[] { new Texture2D(8, 8), null, unreadable }, 0, 64);
            Check.Equal(3, rects.Length, "one rectangle each");
            Check.Equal(new Rect(0, 0, 0, 0), rects[1], "null entry");
            Check.Equal(new Rect(0, 0, 0, 0), rects[2], "unreadable entry");
            Check.True(rects[0].width > 0, "the readable one is packed");
            Check.Equal(1, LogProbe.Count("Texture atlas needs textures to have Readable flag set!"), "unreadable input logged");
        }

        public static void TestCubemapAndVolumeArraysAreSizedByTheMipLevel()
        {
            var cubemap = new Cubemap(64, TextureFormat.ARGB32, true);
            Check.Equal(4096, cubemap.GetPixels(CubemapFace.PositiveX).Length, "a whole face");
            Check.Equal(256, cubemap.GetPixels(CubemapFace.NegativeZ, 2).Length, "mip 2");
            cubemap.SetPixel(CubemapFace.PositiveY, 3, 4, Color.red);
            Check.Equal(Color.red, cubemap.GetPixel(CubemapFace.PositiveY, 3, 4), "one pixel");
            Check.Equal(TextureFormat.ARGB32, cubemap.format, "format");
            cubemap.Apply(false, true);
            Check.Throws<KestoException>(() => cubemap.GetPixels(CubemapFace.PositiveX), "no longer readable");

            var volume = new Texture3D(8, 4, 2, TextureFormat.ARGB32, true);
            Check.Equal(2, volume.depth, "depth");
            Check.Equal(64, volume.GetPixels().Length, "level 0");
            Check.Equal(8, volume.GetPixels(1).Length, "4 x 2 x 1 at mip 1");
            Check.Equal(1, volume.GetPixels(-5).Length > 0 ? 1 : 0, "a negative level is clamped");
            foreach (int[] size in new[] { new[] { 3, 4, 2 }, new[] { 2048, 2, 2 } })
                Check.Equal("Failed to create texture because of invalid parameters.",
                    Check.Throws<KestoException>(() => new Texture3D(size[0], size[1], size[2], TextureFormat.ARGB32, false), "size " + size[0]).Message,
                    "size " + size[0]);
        }
    }
}
