using System;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // Sets the device's cameras and delivers camera frames from the native side.
    public static class WebCamProbe
    {
        // 0: none; 1: a back camera; 2: a back and a front camera.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetCameras(int count);
        // Hands the texture's capture a frame whose bottom row is blue and top row red, and updates.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DeliverTwoRowFrame(WebCamTexture texture, int width);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetWrapMode(WebCamTexture texture, int mode);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void UpdateVideoTextures();
    }

    public class WebCamTextureTests
    {
        public static void TestConstructorsPassTheirDefaults()
        {
            WebCamProbe.SetCameras(2);
            WebCamTexture plain = new WebCamTexture();
            Check.Equal(0, plain.requestedWidth, "width");
            Check.Equal(0, plain.requestedHeight, "height");
            Check.Equal(0.0f, plain.requestedFPS, "frame rate");
            Check.Equal("Back Camera", plain.deviceName, "no name: the first camera");
            Check.True(!plain.isPlaying, "capture starts with Play only");

            WebCamTexture full = new WebCamTexture("Front Camera", 320, 240, 30);
            Check.Equal("Front Camera", full.deviceName, "the name as given");
            Check.Equal(320, full.requestedWidth, "width");
            Check.Equal(240, full.requestedHeight, "height");
            Check.Equal(30.0f, full.requestedFPS, "the integer rate reads back as a float");
            Check.Equal(0.0f, new WebCamTexture("Front Camera", 320, 240).requestedFPS, "three arguments: rate 0");
            Check.Equal(0, new WebCamTexture("Front Camera").requestedWidth, "a name only");
            WebCamTexture sized = new WebCamTexture(64, 48, 15);
            Check.Equal("Back Camera", sized.deviceName, "sizes only: the first camera");
            Check.Equal(15.0f, sized.requestedFPS, "rate");
            Check.Equal(48, new WebCamTexture(64, 48).requestedHeight, "two sizes");

            full.requestedFPS = -5.0f;
            full.requestedWidth = -1;
            full.requestedHeight = 100000;
            Check.Equal(-5.0f, full.requestedFPS, "stored without a check");
            Check.Equal(-1, full.requestedWidth, "stored without a check");
            Check.Equal(100000, full.requestedHeight, "stored without a check");
            full.deviceName = "Elsewhere";
            Check.Equal("Elsewhere", full.deviceName, "stored for the next Play");

            WebCamProbe.SetCameras(0);
            Check.Equal("no camera available.", plain.deviceName, "without cameras");
        }

        public static void TestDevicesListTheCamerasInOrder()
        {
            WebCamProbe.SetCameras(2);
            WebCamDevice[] devices = WebCamTexture.devices;
            Check.Equal(2, devices.Length, "two cameras");
            GC.Collect();
            Check.Equal("Back Camera", devices[0].name, "the list's order");
            Check.True(!devices[0].isFrontFacing, "the back camera");
            Check.Equal("Front Camera", devices[1].name, "second");
            Check.True(devices[1].isFrontFacing, "the front camera faces the user");
            WebCamProbe.SetCameras(0);
            Check.Equal(0, WebCamTexture.devices.Length, "none");
        }

        public static void TestPixelsNeedARunningReadableCapture()
        {
            WebCamProbe.SetCameras(1);
            WebCamTexture texture = new WebCamTexture();
            LogProbe.Clear();
            Color[] block = texture.GetPixels(0, 0, 3, 2);
            Check.Equal(6, block.Length, "the requested size");
            Check.Equal(0.0f, block[5].a, "zeros");
            Check.Equal(1, LogProbe.Count("Cannot get pixels when webcam is not running"), "logged");
            Check.Equal(0.0f, texture.GetPixel(1, 1).r, "transparent black");
            Check.Equal(0, texture.GetPixels(0, 0, 0, 5).Length, "an empty block");
            Check.Equal(2, LogProbe.Count("Cannot get pixels when webcam is not running"), "the empty block logs nothing");
            // Bad block sizes never raise: an empty array and an error.
            LogProbe.Clear();
            Check.Equal(0, texture.GetPixels(0, 0, -1, 4).Length, "a negative block size gives an empty array");
            Check.Equal(0, texture.GetPixels(0, 0, 65536, 65536).Length, "a block too large for an array gives an empty one");
            Check.Equal(1, LogProbe.Count("WebCamTexture.GetPixels: the block width and height must not be negative"), "logged");
            Check.Equal(1, LogProbe.Count("WebCamTexture.GetPixels: the block is too large"), "logged");

            texture.Play();
            Check.True(texture.isPlaying, "playing");
            WebCamProbe.DeliverTwoRowFrame(texture, 4);
            Check.True(texture.didUpdateThisFrame, "the frame's step showed a new frame");
            WebCamProbe.UpdateVideoTextures();
            Check.True(!texture.didUpdateThisFrame, "no new frame since");
            Check.Equal(4, texture.width, "the frame's width");
            Check.Equal(2, texture.height, "the frame's height");
            Color bottom = texture.GetPixel(1, 0);
            Check.Equal(1.0f, bottom.b, "row 0 is the frame's last (blue) row");
            Check.Equal(0.0f, bottom.r, "blue only");
            Check.Equal(1.0f, texture.GetPixel(2, 1).r, "row 1 is red");
            Check.Equal(1.0f, texture.GetPixel(-3, 1).r, "repeat wraps negative coordinates");
            Check.Equal(1.0f, texture.GetPixel(1, 3).r, "3 wraps to row 1");
            WebCamProbe.SetWrapMode(texture, 1);
            Check.Equal(1.0f, texture.GetPixel(9, -4).b, "clamp: the bottom edge");
            Color[] all = texture.GetPixels();
            Check.Equal(8, all.Length, "width x height");
            Check.Equal(1.0f, all[4].r, "row-major from the bottom");
            Color32[] bytes = texture.GetPixels32();
            Check.Equal(8, bytes.Length, "a new array of width x height");
            Check.Equal((byte)255, bytes[0].b, "4-byte colours");
            Check.Equal((byte)255, bytes[7].r, "top row red");
            Color32[] mine = new Color32[8];
            Check.True(object.ReferenceEquals(mine, texture.GetPixels32(mine)), "fills the given array");
            LogProbe.Clear();
            Check.True(texture.GetPixels32(new Color32[3]) == null, "a wrong length gives null");
            Check.Equal(1, LogProbe.Count("Input color array length needs to match width * height, but 3 != 4 * 2"), "logged");

            texture.Stop();
            Check.True(!texture.isPlaying, "stopped");
            texture.Play();
            texture.MarkNonReadable();
            Check.True(texture.isReadable, "not while playing");
            texture.Stop();
            texture.MarkNonReadable();
            Check.True(!texture.isReadable, "while stopped");
            texture.Play();
            LogProbe.Clear();
            texture.GetPixels(0, 0, 1, 1);
            Check.Equal(1, LogProbe.Count("Cannot get pixels when webcam is non-readable"), "non-readable");
            texture.Stop();
        }

        public static void TestADestroyedTextureThrowsNullReference()
        {
            WebCamTexture texture = new WebCamTexture();
            KestoEngine.Object.DestroyImmediate(texture);
            bool threw = false;
            try { texture.Play(); }
            catch (NullReferenceException) { threw = true; }
            Check.True(threw, "no native texture");
            threw = false;
            try { int unused = texture.requestedWidth; }
            catch (NullReferenceException) { threw = true; }
            Check.True(threw, "getters too");
        }
    }
}
