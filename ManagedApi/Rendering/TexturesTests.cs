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
    }
}
