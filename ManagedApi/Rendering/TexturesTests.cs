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

        static bool SameColors(Color[] a, Color[] b)
        {
            if (a.Length != b.Length)
                return false;
            for (int i = 0; i < a.Length; ++i)
                if (a[i] != b[i])
                    return false;
            return true;
        }

        static Color[] Ramp(int count)
        {
            var colors = new Color[count];
            for (int i = 0; i < count; ++i)
                colors[i] = new Color((i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f, 1);
            return colors;
        }

        // Each shorter overload against its full form with the default spelled out: the same
        // texture state after both.
        public static void TestShorterOverloadsReachTheirFullFormWithTheDefaults()
        {
            var cases = new[] {
                new { name = "SetPixels(colors) is level 0", shorter = (Action<Texture2D>)(t => t.SetPixels(Ramp(64))), full = (Action<Texture2D>)(t => t.SetPixels(0, 0, 8, 8, Ramp(64), 0)), levels = 1 },
                new { name = "SetPixels of a block is level 0", shorter = (Action<Texture2D>)(t => { t.SetPixels(new Color[64]); t.SetPixels(1, 2, 3, 2, Ramp(6)); }), full = (Action<Texture2D>)(t => { t.SetPixels(new Color[64]); t.SetPixels(1, 2, 3, 2, Ramp(6), 0); }), levels = 1 },
                new { name = "SetPixels32(colors) is level 0", shorter = (Action<Texture2D>)(t => t.SetPixels32(new Color32[64])), full = (Action<Texture2D>)(t => t.SetPixels32(new Color32[64], 0)), levels = 1 },
                new { name = "Apply() rebuilds the mip maps and stays readable", shorter = (Action<Texture2D>)(t => { t.SetPixels(Ramp(64)); t.Apply(); }), full = (Action<Texture2D>)(t => { t.SetPixels(Ramp(64)); t.Apply(true, false); }), levels = 4 },
                new { name = "Apply(false) stays readable", shorter = (Action<Texture2D>)(t => { t.SetPixels(Ramp(64)); t.Apply(false); }), full = (Action<Texture2D>)(t => { t.SetPixels(Ramp(64)); t.Apply(false, false); }), levels = 1 },
            };
            foreach (var c in cases)
            {
                var a = new Texture2D(8, 8);
                var b = new Texture2D(8, 8);
                c.shorter(a);
                c.full(b);
                // Levels above 0 hold what they held until Apply rebuilds them.
                for (int level = 0; level < c.levels; ++level)
                    Check.True(SameColors(b.GetPixels(level), a.GetPixels(level)), c.name + ", level " + level);
            }
            var read = new Texture2D(8, 8);
            read.SetPixels(Ramp(64));
            read.Apply();
            Check.True(SameColors(read.GetPixels(0, 0, 8, 8, 0), read.GetPixels()), "GetPixels() is level 0");
            Check.True(SameColors(read.GetPixels(2, 1, 3, 4, 0), read.GetPixels(2, 1, 3, 4)), "GetPixels of a block is level 0");
            Check.Equal<Color32>(read.GetPixels32(0)[9], read.GetPixels32()[9], "GetPixels32() is level 0");
            Check.False(SameColors(read.GetPixels(0), read.GetPixels(1)), "the levels differ");

            var defaults = new Texture2D(8, 8);
            var spelled = new Texture2D(8, 8, TextureFormat.ARGB32, true, false, IntPtr.Zero);
            Check.True(defaults.format == spelled.format && defaults.mipmapCount == spelled.mipmapCount, "Texture2D(8, 8)");
            var linear = new Texture2D(8, 8, TextureFormat.RGB24, false, true);
            Check.True(linear.format == TextureFormat.RGB24 && linear.mipmapCount == 1, "five arguments");

            // Packing: at most 2048 on a side and the textures left readable.
            var wide = new Texture2D(3000, 4, TextureFormat.ARGB32, false);
            var atlas = new Texture2D(4, 4);
            var spelledAtlas = new Texture2D(4, 4);
            Rect[] rects = atlas.PackTextures(new[] { wide }, 2);
            Rect[] spelledRects = spelledAtlas.PackTextures(new[] { wide }, 2, 2048, false);
            Check.Equal(spelledRects[0], rects[0], "PackTextures(textures, padding)");
            Check.True(atlas.width <= 2048 && atlas.width == spelledAtlas.width, "at most 2048 wide: " + atlas.width);
            atlas.GetPixel(0, 0);
            wide.GetPixel(0, 0);
            Check.Equal(spelledRects[0], new Texture2D(4, 4).PackTextures(new[] { wide }, 2, 2048)[0], "three arguments");

            var cube = new Cubemap(8, TextureFormat.ARGB32, true);
            var spelledCube = new Cubemap(8, TextureFormat.ARGB32, true);
            foreach (CubemapFace face in Enum.GetValues(typeof(CubemapFace)))
            {
                cube.SetPixels(Ramp(64), face);
                spelledCube.SetPixels(Ramp(64), face, 0);
            }
            cube.Apply();
            spelledCube.Apply(true, false);
            Check.True(SameColors(spelledCube.GetPixels(CubemapFace.NegativeY, 1), cube.GetPixels(CubemapFace.NegativeY, 1)), "cubemap SetPixels and Apply");
            Check.True(SameColors(cube.GetPixels(CubemapFace.NegativeY, 0), cube.GetPixels(CubemapFace.NegativeY)), "cubemap GetPixels(face)");
            cube.SmoothEdges();
            spelledCube.SmoothEdges(1);
            foreach (CubemapFace face in Enum.GetValues(typeof(CubemapFace)))
                Check.True(SameColors(spelledCube.GetPixels(face), cube.GetPixels(face)), "SmoothEdges() is one pixel: " + face);

            var volume = new Texture3D(4, 4, 4, TextureFormat.ARGB32, true);
            volume.SetPixels(Ramp(64));
            volume.Apply();
            Check.True(SameColors(volume.GetPixels(0), volume.GetPixels()), "Texture3D levels 0");
            Check.False(SameColors(new Color[8], volume.GetPixels(1)), "Apply() rebuilt the volume's mip maps");
        }

        // The whole-level overloads size the block by the level's low five bits and leave the
        // level itself to the engine.
        public static void TestWholeLevelsAreSizedByTheLowFiveBits()
        {
            var texture = new Texture2D(256, 64);
            // level, elements, whether the engine refuses the level
            var cases = new[] { new { level = 7, elements = 2, refused = false }, new { level = 8, elements = 1, refused = false },
                new { level = 9, elements = 1, refused = true }, new { level = 33, elements = 128 * 32, refused = true } };
            foreach (var c in cases)
            {
                LogProbe.Clear();
                Check.Equal(c.elements, texture.GetPixels(c.level).Length, "GetPixels(" + c.level + ")");
                Check.Equal(c.refused ? 1 : 0, LogProbe.Count("Invalid mip level"), "refused at " + c.level);
                LogProbe.Clear();
                texture.SetPixels(new Color[c.elements], c.level);
                Check.Equal(c.refused ? 1 : 0, LogProbe.Count("Invalid mip level"), "SetPixels refused at " + c.level);
            }
        }

        public static void TestBytesThatAreNoImageLoadTheErrorImageAndAnswerFalse()
        {
            var texture = new Texture2D(4, 4, TextureFormat.ARGB32, false);
            foreach (byte[] bytes in new[] { new byte[] { 1, 2, 3, 4, 5 }, new byte[0], new byte[] { 0x89, (byte)'P', (byte)'N', (byte)'G' } })
            {
                Check.False(texture.LoadImage(bytes), bytes.Length + " bytes");
                Check.Equal(8, texture.width, "the error image's width");
                Check.Equal(8, texture.height, "the error image's height");
                Check.Equal(TextureFormat.RGB24, texture.format, "the error image's format");
            }
            var image = new Texture2D(2, 1, TextureFormat.ARGB32, false);
            image.SetPixel(1, 0, Color.red);
            Check.True(texture.LoadImage(image.EncodeToPNG()), "a PNG loads");
            Check.Equal(2, texture.width, "the PNG's width");
            Check.Equal(Color.red, texture.GetPixel(1, 0), "the PNG's pixel");
        }
    }
}
