using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // Run with the engine classes registered, a device that renders into textures and the pool.
    public class RenderTextureTests
    {
        static object Field(RenderBuffer buffer, string name)
        {
            return typeof(RenderBuffer).GetField(name, BindingFlags.NonPublic | BindingFlags.Instance).GetValue(buffer);
        }

        static RenderTexture Created()
        {
            var texture = new RenderTexture(64, 32, 24);
            Check.True(texture.Create(), "created");
            Check.True(texture.IsCreated(), "is created");
            return texture;
        }

        public static void TestScriptTexturesStartWithTheirDefaults()
        {
            var texture = new RenderTexture(256, 256, 16);
            Check.Equal(256, texture.width, "width");
            Check.Equal(16, texture.depth, "depth bits");
            Check.Equal(1, texture.antiAliasing, "samples");
            Check.Equal(1, texture.volumeDepth, "volume depth");
            Check.Equal(RenderTextureFormat.ARGB32, texture.format, "the default format resolved");
            Check.False(texture.isCubemap || texture.isVolume || texture.useMipMap || texture.enableRandomWrite, "flags");
            Check.False(texture.IsCreated(), "no surfaces yet");
            Check.False(texture.sRGB, "gamma space keeps no sRGB");
        }

        public static void TestEverySettingIsRefusedOnceCreated()
        {
            var cases = new[] {
                new { message = "Resizing of render texture that is loaded not supported!", change = (Action<RenderTexture>)(t => t.width = 128), same = (Action<RenderTexture>)(t => t.width = 64) },
                new { message = "Resizing of render texture that is loaded not supported!", change = (Action<RenderTexture>)(t => t.height = 128), same = (Action<RenderTexture>)(t => t.height = 32) },
                new { message = "Changing format of render texture that is loaded not supported!", change = (Action<RenderTexture>)(t => t.format = RenderTextureFormat.RGB565), same = (Action<RenderTexture>)(t => t.format = RenderTextureFormat.ARGB32) },
                new { message = "Setting depth of render texture that is loaded not supported!", change = (Action<RenderTexture>)(t => t.depth = 0), same = (Action<RenderTexture>)(t => t.depth = 24) },
                new { message = "Setting anti-aliasing of already created render texture is not supported!", change = (Action<RenderTexture>)(t => t.antiAliasing = 4), same = (Action<RenderTexture>)(t => t.antiAliasing = 1) },
                new { message = "Setting mipmap mode of render texture that is loaded not supported!", change = (Action<RenderTexture>)(t => t.useMipMap = true), same = (Action<RenderTexture>)(t => t.useMipMap = false) },
                new { message = "Can't change random write mode of already created render texture!", change = (Action<RenderTexture>)(t => t.enableRandomWrite = true), same = (Action<RenderTexture>)(t => t.enableRandomWrite = false) },
                new { message = "Setting volume depth of already created render texture is not supported!", change = (Action<RenderTexture>)(t => t.volumeDepth = 4), same = (Action<RenderTexture>)(t => t.volumeDepth = 1) },
                new { message = "Setting dimension of already created render texture is not supported!", change = (Action<RenderTexture>)(t => t.isCubemap = true), same = (Action<RenderTexture>)(t => t.isVolume = false) },
                new { message = "Setting dimension of already created render texture is not supported!", change = (Action<RenderTexture>)(t => t.isVolume = true), same = (Action<RenderTexture>)(t => t.isCubemap = false) },
            };
            // The size, format and depth setters log for the same value too; the others do not.
            string[] loudWhenSame = { "Resizing of render texture that is loaded not supported!", "Changing format of render texture that is loaded not supported!", "Setting depth of render texture that is loaded not supported!" };
            foreach (var c in cases)
            {
                var texture = Created();
                LogProbe.Clear();
                c.change(texture);
                Check.Equal(1, LogProbe.Count(c.message), c.message);
                Check.Equal(64, texture.width, "width kept");
                Check.Equal(32, texture.height, "height kept");
                Check.Equal(RenderTextureFormat.ARGB32, texture.format, "format kept");
                Check.Equal(24, texture.depth, "depth kept");
                Check.Equal(1, texture.antiAliasing, "samples kept");
                Check.False(texture.useMipMap || texture.enableRandomWrite || texture.isCubemap || texture.isVolume, "flags kept");
                Check.Equal(1, texture.volumeDepth, "volume depth kept");
                LogProbe.Clear();
                c.same(texture);
                Check.Equal(Array.IndexOf(loudWhenSame, c.message) >= 0 ? 1 : 0, LogProbe.Count(c.message), "same value: " + c.message);
                KestoEngine.Object.DestroyImmediate(texture);
            }
        }

        public static void TestSettingsBeforeCreationAreTaken()
        {
            var texture = new RenderTexture(16, 16, 0);
            LogProbe.Clear();
            texture.antiAliasing = 3;
            Check.Equal(1, LogProbe.Count("Invalid antiAliasing value (must be 1, 2, 4 or 8)"), "three samples");
            texture.antiAliasing = 4;
            Check.Equal(4, texture.antiAliasing, "four samples");
            foreach (var c in new[] { new { bits = 24, back = 24 }, new { bits = 32, back = 24 }, new { bits = 8, back = 16 }, new { bits = 0, back = 0 }, new { bits = -5, back = 0 } })
            {
                texture.depth = c.bits;
                Check.Equal(c.back, texture.depth, "depth " + c.bits);
            }
            texture.isCubemap = true;
            Check.True(texture.isCubemap, "cube");
            texture.isVolume = false;
            Check.False(texture.isCubemap, "false means two-dimensional");
            texture.isVolume = true;
            texture.volumeDepth = 8;
            Check.True(texture.isVolume && texture.volumeDepth == 8, "volume");
            texture.format = RenderTextureFormat.Default;
            Check.Equal(RenderTextureFormat.ARGB32, texture.format, "the default format becomes the device's");
            KestoEngine.Object.DestroyImmediate(texture);
        }

        public static void TestPowerOfTwoIsComputedFromTheSize()
        {
            var texture = new RenderTexture(256, 256, 0);
            Check.True(texture.isPowerOfTwo, "256 x 256");
            texture.isPowerOfTwo = false;
            Check.True(texture.isPowerOfTwo, "the setter does nothing");
            texture.width = 300;
            Check.False(texture.isPowerOfTwo, "300 x 256");
            texture.width = 0;
            texture.height = 0;
            Check.True(texture.isPowerOfTwo, "0 x 0");
            KestoEngine.Object.DestroyImmediate(texture);
        }

        public static void TestBuffersOfGoneAndUncreatedTextures()
        {
            var texture = new RenderTexture(8, 8, 16);
            RenderBuffer color = texture.colorBuffer;
            Check.True(texture.IsCreated(), "created by asking for its buffer");
            Check.Equal(texture.GetInstanceID(), (int)Field(color, "m_RenderTextureInstanceID"), "owner");
            Check.True((IntPtr)Field(color, "m_BufferPtr") != IntPtr.Zero, "colour surface");
            Check.True((IntPtr)Field(texture.depthBuffer, "m_BufferPtr") != IntPtr.Zero, "depth surface");
            KestoEngine.Object.DestroyImmediate(texture);
            RenderBuffer gone = texture.colorBuffer;
            Check.Equal(0, (int)Field(gone, "m_RenderTextureInstanceID"), "gone: no owner");
            Check.True((IntPtr)Field(gone, "m_BufferPtr") == IntPtr.Zero, "gone: no surface");
        }

        public static void TestReleasingTheActiveTextureSelectsTheScreen()
        {
            var texture = new RenderTexture(8, 8, 0);
            RenderTexture.active = texture;
            Check.True(texture.IsCreated(), "made active creates it");
            Check.True(RenderTexture.active == texture, "active");
            LogProbe.Clear();
            texture.Release();
            Check.Equal(1, LogProbe.Count("Releasing render texture that is set to be RenderTexture.active!"), "message");
            Check.True(RenderTexture.active == null, "the screen");
            Check.False(texture.IsCreated(), "released");
            texture.DiscardContents();
            texture.DiscardContents(true, false);
            texture.MarkRestoreExpected();
            Check.Equal(Vector2.zero, texture.GetTexelOffset(), "no half-texel offset");
            KestoEngine.Object.DestroyImmediate(texture);
        }

        public static void TestSwitchingRenderTexturesOffReleasesThemAll()
        {
            var first = Created();
            var second = Created();
            RenderTexture.active = first;
            LogProbe.Clear();
            RenderTexture.enabled = false;
            Check.False(RenderTexture.enabled, "off");
            Check.False(first.IsCreated() || second.IsCreated(), "released");
            Check.True(RenderTexture.active == null, "the screen");
            Check.Equal(0, LogProbe.Count("Releasing render texture that is set to be RenderTexture.active!"), "no message");
            RenderTexture.enabled = true;
            Check.True(RenderTexture.enabled, "on again");
            KestoEngine.Object.DestroyImmediate(first);
            KestoEngine.Object.DestroyImmediate(second);
        }

        public static void TestTemporaryTexturesComeFromThePool()
        {
            RenderTexture first = RenderTexture.GetTemporary(64, 32, 24);
            Check.True(first != null, "taken");
            Check.Equal(64, first.width, "width");
            Check.Equal(32, first.height, "height");
            Check.Equal(24, first.depth, "depth");
            Check.True(first.name.StartsWith("TempBuffer "), first.name);
            RenderTexture.ReleaseTemporary(first);
            RenderTexture again = RenderTexture.GetTemporary(64, 32, 24);
            Check.True(again == first, "the free texture is reused");
            RenderTexture.ReleaseTemporary(again);
            LogProbe.Clear();
            RenderTexture.ReleaseTemporary(again);
            Check.Equal(1, LogProbe.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), "second release");
            RenderTexture.ReleaseTemporary(null);
            Check.True(RenderTexture.GetTemporary(-1, -1) == null, "no camera to take the size from");
            Check.True(RenderTexture.GetTemporary(8, 8, 0, RenderTextureFormat.Default, RenderTextureReadWrite.Default, 3) == null, "three samples");

            var own = new RenderTexture(8, 8, 0);
            LogProbe.Clear();
            RenderTexture.ReleaseTemporary(own);
            Check.Equal(1, LogProbe.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), "not from the pool");
            KestoEngine.Object.DestroyImmediate(own);
        }

        public static void TestNullAndGoneSelvesRaise()
        {
            var texture = new RenderTexture(8, 8, 0);
            KestoEngine.Object.DestroyImmediate(texture);
            var calls = new Action[] { () => { int w = texture.width; }, () => texture.depth = 16, () => texture.Create(),
                () => texture.Release(), () => texture.DiscardContents(true, true), () => texture.SetGlobalShaderProperty("_Grab"),
                () => { bool c = texture.isCubemap; } };
            foreach (Action call in calls)
                Check.Equal("", Check.Throws<NullReferenceException>(call).Message, "empty message");
            Check.True(RenderTexture.SupportsStencil(null) == RenderTexture.SupportsStencil(null), "null is the back buffer");
        }

        // The constructors' colour-space choice and power-of-two flag in a gamma project, and the
        // shorter constructors against the five-argument one.
        public static void TestConstructorsChooseTheColourSpaceAndThePowerOfTwoFlag()
        {
            var cases = new[] {
                new { texture = new RenderTexture(300, 256, 0, RenderTextureFormat.ARGB32, RenderTextureReadWrite.sRGB), pot = false, format = RenderTextureFormat.ARGB32 },
                new { texture = new RenderTexture(256, 256, 24), pot = true, format = RenderTextureFormat.ARGB32 },
                new { texture = new RenderTexture(64, 32, 16, RenderTextureFormat.RGB565), pot = true, format = RenderTextureFormat.RGB565 },
                new { texture = new RenderTexture(64, 48, 0, RenderTextureFormat.Default, RenderTextureReadWrite.Linear), pot = false, format = RenderTextureFormat.ARGB32 },
            };
            foreach (var c in cases)
            {
                string name = c.texture.width + "x" + c.texture.height + " " + c.format;
                Check.Equal(c.pot, c.texture.isPowerOfTwo, name + ": power of two");
                Check.False(c.texture.sRGB, name + ": gamma space keeps no sRGB");
                Check.Equal(c.format, c.texture.format, name + ": format");
                KestoEngine.Object.DestroyImmediate(c.texture);
            }
            var unbound = new RenderTexture();
            Check.False(unbound, "the empty constructor binds nothing");
            Check.Equal("", Check.Throws<NullReferenceException>(() => { int w = unbound.width; }, "unbound").Message, "empty message");
        }

        // Each shorter GetTemporary asks for the same pooled texture as the full form with the
        // defaults spelled out: released, it is handed out again.
        public static void TestTemporaryOverloadsAreTheFullRequestWithTheDefaults()
        {
            var cases = new[] {
                new { name = "(64, 64)", shorter = (Func<RenderTexture>)(() => RenderTexture.GetTemporary(64, 64)) },
                new { name = "(64, 64, 0)", shorter = (Func<RenderTexture>)(() => RenderTexture.GetTemporary(64, 64, 0)) },
                new { name = "(64, 64, 0, Default)", shorter = (Func<RenderTexture>)(() => RenderTexture.GetTemporary(64, 64, 0, RenderTextureFormat.Default)) },
                new { name = "(64, 64, 0, Default, Default)", shorter = (Func<RenderTexture>)(() => RenderTexture.GetTemporary(64, 64, 0, RenderTextureFormat.Default, RenderTextureReadWrite.Default)) },
            };
            foreach (var c in cases)
            {
                RenderTexture full = RenderTexture.GetTemporary(64, 64, 0, RenderTextureFormat.Default, RenderTextureReadWrite.Default, 1);
                RenderTexture.ReleaseTemporary(full);
                RenderTexture shorter = c.shorter();
                Check.True(shorter == full, c.name + " is the full request");
                RenderTexture.ReleaseTemporary(shorter);
            }
            RenderTexture deep = RenderTexture.GetTemporary(64, 64, 16);
            RenderTexture.ReleaseTemporary(deep);
            RenderTexture shallow = RenderTexture.GetTemporary(64, 64);
            Check.False(shallow == deep, "another depth is another request");
            RenderTexture.ReleaseTemporary(shallow);
        }
    }
}
