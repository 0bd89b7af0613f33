using System;
using KestoEngine;

namespace KestoEngineTests
{
    // On a 480 x 320 screen, the recording device (no high-dynamic-range targets).
    public class CameraTests
    {
        static Camera NewCamera(string name)
        {
            return new GameObject(name, typeof(Camera)).camera;
        }

        static void Gone(Camera camera)
        {
            KestoEngine.Object.DestroyImmediate(camera.gameObject);
        }

        public static void TestPropertiesReadBackWhatWasStored()
        {
            Camera camera = NewCamera("Properties");
            camera.fieldOfView = 45.0f;
            Check.Equal(45.0f, camera.fieldOfView, "fieldOfView");
            camera.nearClipPlane = 0.5f;
            Check.Equal(0.5f, camera.nearClipPlane, "nearClipPlane");
            camera.farClipPlane = 500.0f;
            Check.Equal(500.0f, camera.farClipPlane, "farClipPlane");
            camera.depth = 3.0f;
            Check.Equal(3.0f, camera.depth, "depth");
            camera.orthographic = true;
            Check.True(camera.orthographic, "orthographic");
            camera.orthographicSize = 7.0f;
            Check.Equal(7.0f, camera.orthographicSize, "orthographicSize");
            camera.cullingMask = 5;
            Check.Equal(5, camera.cullingMask, "cullingMask");
            camera.clearFlags = CameraClearFlags.Depth;
            Check.Equal(CameraClearFlags.Depth, camera.clearFlags, "clearFlags");
            camera.backgroundColor = new Color(0.25f, 0.5f, 0.75f, 1.0f);
            Check.Equal(new Color(0.25f, 0.5f, 0.75f, 1.0f), camera.backgroundColor, "backgroundColor");
            camera.renderingPath = RenderingPath.VertexLit;
            Check.Equal(RenderingPath.VertexLit, camera.renderingPath, "renderingPath");
            camera.transparencySortMode = TransparencySortMode.Orthographic;
            Check.Equal(TransparencySortMode.Orthographic, camera.transparencySortMode, "transparencySortMode");
            camera.depthTextureMode = DepthTextureMode.Depth;
            Check.Equal(DepthTextureMode.Depth, camera.depthTextureMode, "depthTextureMode");
            camera.useOcclusionCulling = false;
            Check.False(camera.useOcclusionCulling, "useOcclusionCulling");
            camera.layerCullSpherical = true;
            Check.True(camera.layerCullSpherical, "layerCullSpherical");
            Check.True(camera.targetTexture == null, "the screen is the target");
            Gone(camera);
        }

        public static void TestTheAliasesAreTheFullNamedProperties()
        {
            Camera camera = NewCamera("Aliases");
            camera.legacyFieldOfView = 45.0f;
            Check.Equal(45.0f, camera.fieldOfView, "legacyFieldOfView sets fieldOfView");
            camera.fieldOfView = 50.0f;
            Check.Equal(50.0f, camera.legacyFieldOfView, "and reads it");
            camera.legacyNearClipPlane = 0.7f;
            Check.Equal(0.7f, camera.nearClipPlane, "legacyNearClipPlane");
            camera.farClipPlane = 300.0f;
            Check.Equal(300.0f, camera.legacyFarClipPlane, "legacyFarClipPlane");
            Gone(camera);
        }

        public static void TestHdrReadsWhatTheDeviceGives()
        {
            Camera camera = NewCamera("Hdr");
            camera.hdr = true;
            Check.False(camera.hdr, "no high-dynamic-range render textures on this device");
            Gone(camera);
        }

        public static void TestLayerCullDistancesTakeExactly32()
        {
            Camera camera = NewCamera("Distances");
            float[] first = new float[32];
            first[3] = 7.0f;
            camera.layerCullDistances = first;
            foreach (int length in new int[] { 31, 33 })
            {
                KestoException e = Check.Throws<KestoException>(() => camera.layerCullDistances = new float[length], length + " floats");
                Check.Equal(" Array needs to contain exactly 32 floats for layerCullDistances.", e.Message, "its message");
            }
            NullReferenceException n = Check.Throws<NullReferenceException>(() => camera.layerCullDistances = null, "null");
            Check.Equal("(null)", n.Message, "null's message");
            float[] read = camera.layerCullDistances;
            Check.Equal(32, read.Length, "32 read back");
            Check.Equal(7.0f, read[3], "the old distances stay");
            Check.False(object.ReferenceEquals(read, camera.layerCullDistances), "a new array each time");
            Gone(camera);
        }

        public static void TestPixelRectFollowsTheNormalizedRect()
        {
            Camera camera = NewCamera("Viewport");
            camera.rect = new Rect(0.5f, 0.0f, 0.5f, 1.0f);
            Check.Equal(new Rect(0.5f, 0.0f, 0.5f, 1.0f), camera.rect, "rect");
            Check.Equal(new Rect(240.0f, 0.0f, 240.0f, 320.0f), camera.pixelRect, "pixelRect");
            Check.Equal(240.0f, camera.pixelWidth, "pixelWidth");
            Check.Equal(320.0f, camera.pixelHeight, "pixelHeight");
            Gone(camera);
        }

        public static void TestConversionsOfTheViewCentre()
        {
            Camera camera = NewCamera("Conversions");
            camera.transform.position = Vector3.zero;
            camera.transform.rotation = Quaternion.identity;
            Vector3 screen = camera.WorldToScreenPoint(new Vector3(0.0f, 0.0f, 10.0f));
            Check.Near(240.0, screen.x, 0.001, "x");
            Check.Near(160.0, screen.y, 0.001, "y");
            Check.Near(10.0, screen.z, 0.001, "depth");
            Vector3 viewport = camera.WorldToViewportPoint(new Vector3(0.0f, 0.0f, 10.0f));
            Check.Near(0.5, viewport.x, 0.0001, "viewport x");
            Vector3 back = camera.ScreenToWorldPoint(new Vector3(240.0f, 160.0f, 10.0f));
            Check.Near(10.0, back.z, 0.001, "back to the world");
            Ray ray = camera.ViewportPointToRay(new Vector3(0.5f, 0.5f, 0.0f));
            Check.Near(1.0, ray.direction.z, 0.0001, "the centre ray looks ahead");
            Gone(camera);
        }

        public static void TestCurrentMainAndAllCameras()
        {
            Camera a = NewCamera("First Script Camera");
            Camera b = NewCamera("Second Script Camera");
            a.depth = 5.0f;
            b.depth = -5.0f;
            Camera[] all = Camera.allCameras;
            Check.True(Array.IndexOf(all, a) >= 0 && Array.IndexOf(all, b) >= 0, "both screen cameras listed");
            Check.True(Array.IndexOf(all, b) < Array.IndexOf(all, a), "in depth order");
            Camera.SetupCurrent(a);
            Check.True(Camera.current == a, "SetupCurrent makes it current");
            Camera.SetupCurrent(null);
            Check.True(Camera.current == null, "null leaves none current");
            Gone(a);
            Gone(b);
        }

        public static void TestNullArgumentsAreLoggedAndChangeNothing()
        {
            Camera camera = NewCamera("Arguments");
            LogProbe.Clear();
            camera.CopyFrom(null);
            Check.Equal(1, LogProbe.Count("Camera to copy from must not be null"), "CopyFrom");
            Check.False(camera.RenderToCubemap((Cubemap)null), "no cubemap");
            Check.False(camera.RenderToCubemap((RenderTexture)null, 63), "no render texture");
            Check.Equal(2, LogProbe.Count("Cubemap must not be null"), "both cubemap renders");
            camera.SetTargetBuffers(new RenderBuffer(), new RenderBuffer());
            Check.Equal(0, LogProbe.Count("RenderBuffers"), "two screen buffers name the screen");
            Gone(camera);
        }

        public static void TestADestroyedCameraRaisesAnEmptyNullReference()
        {
            Camera camera = NewCamera("Gone");
            Gone(camera);
            Action[] calls =
            {
                () => { float x = camera.fieldOfView; },
                () => camera.depth = 1.0f,
                () => { Rect r = camera.pixelRect; },
                () => camera.WorldToScreenPoint(Vector3.zero),
                () => camera.Render(),
            };
            foreach (Action call in calls)
            {
                NullReferenceException e = Check.Throws<NullReferenceException>(call, "a destroyed camera");
                Check.Equal("", e.Message, "its message");
            }
        }

        public static void TestTheOlderNamesOfOrthographicAndMain()
        {
            Camera camera = NewCamera("Older Names");
            camera.legacyOrthographic = true;
            Check.True(camera.orthographic, "legacyOrthographic sets orthographic");
            camera.orthographic = false;
            Check.False(camera.legacyOrthographic, "and reads it");
            Check.True(Camera.legacyMain == Camera.main, "legacyMain is main");
            Gone(camera);
        }

        // With no camera the list is an empty array; the screen size needs a live camera only.
        public static void TestCallsThatNeedOnlyALiveCamera()
        {
            Camera[] none = Camera.allCameras;
            Check.True(none != null && none.Length == 0, "no camera: an empty array");
            Check.False(ReferenceEquals(none, Camera.allCameras), "a new array on every read");
            Camera camera = NewCamera("Screen Size");
            // This fixture's screen manager has no size.
            Check.Equal(0.0f, camera.GetScreenWidth() + camera.GetScreenHeight(), "the screen's size");
            Check.True(camera.IsFiltered(null) && camera.IsFiltered(camera.gameObject), "never filtered");
            LogProbe.Clear();
            Check.False(camera.RenderToCubemap((Cubemap)null), "all faces of no cubemap");
            Check.Equal(1, LogProbe.Count("Cubemap must not be null"), "logged as the full form does");
            camera.DoClear();
            Gone(camera);
            Check.Equal("", Check.Throws<NullReferenceException>(() => camera.GetScreenWidth(), "destroyed").Message, "empty message");
            Camera nothing = null;
            Check.Throws<NullReferenceException>(() => nothing.GetScreenHeight(), "a null camera");
            Check.Throws<NullReferenceException>(() => nothing.IsFiltered(null), "a null camera's filter");
        }
    }
}
