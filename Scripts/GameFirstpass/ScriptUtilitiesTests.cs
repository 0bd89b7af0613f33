using System;
using KestoEngine;

namespace KestoEngineTests
{
    public static class ScriptUtilitiesTests
    {
        public static void TestScriptLogIsOff()
        {
            LogProbe.Clear();
            ScriptLog.Log("script log line");
            ScriptLog.LogError((object)"script log error");
            Check.Equal(0, LogProbe.Count("script log"));
        }

        static void Metrics(int generation, int width, int height, int layoutWidth, int layoutHeight, float widthScale, float heightScale)
        {
            string name = "generation " + generation + " " + width + "x" + height;
            ScreenMetrics.Compute(generation, width, height, 326f);
            Check.Equal(layoutWidth, ScreenMetrics.layoutWidth, name);
            Check.Equal(layoutHeight, ScreenMetrics.layoutHeight, name);
            Check.Near(widthScale, ScreenMetrics.widthScale, 1e-4, name);
            Check.Near(heightScale, ScreenMetrics.heightScale, 1e-4, name);
            Check.Near((double)height / width, ScreenMetrics.aspect, 1e-5, name);
            Check.Equal(8, ScreenMetrics.maxLevel);
            Check.Equal(73938, ScreenMetrics.maxExperience);
        }

        public static void TestTabletsAndPhones()
        {
            try
            {
                Metrics(7, 768, 1024, 768, 1024, 1.2f, 1.0667f);
                Check.False(ScreenMetrics.isRetinaTablet);
                Metrics(16, 1536, 2048, 768, 1024, 1.2f, 1.0667f);
                Check.True(ScreenMetrics.isRetinaTablet);
                Check.Near(0.5, ScreenMetrics.widthRatio, 1e-6);
                Metrics((int)DeviceGeneration.iPhone4, 640, 960, 640, 960, 1f, 1f);
                Check.Same(1.5f, ScreenMetrics.aspect);
                Metrics((int)DeviceGeneration.iPhone5, 640, 1136, 640, 1136, 1f, 1.1833f);
                // The iPad mini and later iPads follow the phone rule.
                Metrics(15, 768, 1024, 768, 1024, 1.2f, 1.0667f);
                Metrics(10002, 1536, 2048, 1536, 2048, 2.4f, 2.1333f);
                Check.False(ScreenMetrics.isRetinaTablet);
                foreach (int g in new[] { 7, 10, 12, 16 })
                    Check.True(ScreenMetrics.IsTabletGeneration(g));
                foreach (int g in new[] { 0, 8, 13, 15, 10002 })
                    Check.False(ScreenMetrics.IsTabletGeneration(g));
            }
            finally
            {
                ScreenMetrics.Compute((int)iPhone.generation, Screen.width, Screen.height, Screen.dpi);
            }
        }

        public static void TestAdaptToTallScreen()
        {
            try
            {
                ScreenMetrics.Compute(8, 640, 960, 326f);
                ScreenMetrics.AdaptToTallScreen();
                Check.Equal(640, ScreenMetrics.layoutWidth);
                Check.Equal(960, ScreenMetrics.layoutHeight);
                Check.Same(284.4f, ScreenMetrics.referenceDpi);
                ScreenMetrics.Compute(13, 640, 1136, 326f);
                ScreenMetrics.AdaptToTallScreen();
                Check.Equal(1136, ScreenMetrics.layoutHeight);
                Check.Near(1.1833, ScreenMetrics.heightScale, 1e-4);
            }
            finally
            {
                ScreenMetrics.Compute((int)iPhone.generation, Screen.width, Screen.height, Screen.dpi);
            }
        }

        public static void TestCodeTableLookups()
        {
            try
            {
                UIKitTextAssets.Make(GameNames.TableFolder + GameNames.CodeTable, "name,HEAD\nmk0001,ABCD,extra\nmk0002,EFGH\nmk0003,ABCD\n", true);
                LogProbe.Clear();
                Check.Equal("mk0001", CodeTable.FindName("ABCD"));
                Check.Equal(1, LogProbe.Count("ABCD"), "each visited code is logged");
                Check.Equal("", CodeTable.FindName("abcd"));
                Check.Equal("", CodeTable.FindName("HEAD"));
                Check.True(CodeTable.ContainsCode("EFGH"));
                Check.False(CodeTable.ContainsCode("ZZZZ"));
                Check.Equal(3, CodeTable.Load().Count);
                UIKitTextAssets.DropResources();
                UIKitTextAssets.Make(GameNames.TableFolder + GameNames.CodeTable, "name,code\nlonely\n", true);
                Check.Throws<IndexOutOfRangeException>(() => CodeTable.FindName("x"));
                UIKitTextAssets.DropResources();
                LogProbe.Clear();
                Check.True(CodeTable.Load() == null);
                Check.Equal(1, LogProbe.Count(CodeTable.MissingText));
                Check.Throws<NullReferenceException>(() => CodeTable.ContainsCode("ABCD"));
            }
            finally { UIKitTextAssets.DropResources(); }
        }
    }
}
