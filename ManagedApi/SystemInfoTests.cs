using KestoEngine;

namespace KestoEngineTests
{
    // Run after the native test filled the graphics capabilities with render textures on.
    public class SystemInfoTests
    {
        public static void TestGraphicsValuesComeFromTheCapabilities()
        {
            Check.Equal("Test Renderer", SystemInfo.graphicsDeviceName, "renderer");
            Check.Equal("Test Vendor", SystemInfo.graphicsDeviceVendor, "vendor");
            Check.Equal("OpenGL ES 2.0 test", SystemInfo.graphicsDeviceVersion, "version shown to scripts");
            Check.Equal(0x1234, SystemInfo.graphicsDeviceVendorID, "vendor id");
            Check.Equal(77, SystemInfo.graphicsDeviceID, "device id");
            Check.Equal(127, SystemInfo.graphicsMemorySize, "video memory truncated");
            Check.Equal(30, SystemInfo.graphicsShaderLevel, "shader level");
            Check.Equal(-1, SystemInfo.graphicsPixelFillrate, "fill rate");
            Check.Equal(4096, SystemInfo.maxTextureSize, "texture size");
            Check.Equal(NPOTSupport.Restricted, SystemInfo.npotSupport, "npot");
            Check.Equal(4, SystemInfo.supportedRenderTargetCount, "render targets");
            Check.Equal(1, SystemInfo.supportsStencil, "stencil");
            Check.True(SystemInfo.supportsRenderTextures && SystemInfo.supportsImageEffects && SystemInfo.supportsShadows, "render texture features");
            Check.True(SystemInfo.supportsVertexPrograms && !SystemInfo.supports3DTextures, "flags");
            Check.True(SystemInfo.supportsInstancing && !SystemInfo.supportsComputeShaders, "more flags");
        }

        public static void TestRenderTextureFormatsOutsideTheTableAreUnsupported()
        {
            Check.True(SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.ARGB32), "supported format");
            Check.True(SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.Default), "default format");
            Check.False(SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.ARGBFloat), "unsupported format");
            Check.True(SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)20), "last entry");
            foreach (int outside in new[] { -1, 21, 1000, int.MinValue })
                Check.False(SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)outside), "format " + outside);
        }

        public static void TestDeviceAnswers()
        {
            Check.True(SystemInfo.processorCount >= 1, "processors");
            Check.True(SystemInfo.systemMemorySize > 0, "memory");
            Check.True(SystemInfo.operatingSystem.Length > 0, "system");
            Check.True(SystemInfo.processorType.Length > 0, "processor");
            Check.Equal(DeviceType.Handheld, SystemInfo.deviceType, "device type");
            Check.True(SystemInfo.supportsAccelerometer && SystemInfo.supportsLocationService, "always there");
        }
    }

    // Run with render textures switched off.
    public class SystemInfoWithoutRenderTexturesTests
    {
        public static void TestRenderTextureQueriesAnswerNo()
        {
            Check.False(SystemInfo.supportsRenderTextures || SystemInfo.supportsImageEffects || SystemInfo.supportsShadows, "features");
            Check.Equal(0, SystemInfo.supportedRenderTargetCount, "render targets");
            for (int format = -1; format <= 21; format++)
                Check.False(SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)format), "format " + format);
        }
    }
}
