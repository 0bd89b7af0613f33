using System;
using KestoEngine;

namespace KestoEngineTests
{
    // Run with six quality levels (0 "Fastest" .. 5 "Fantastic") at level 0 and the scene's
    // render settings.
    public class QualitySettingsTests
    {
        public static void TestLevelsAreClampedAndKept()
        {
            Check.Equal(6, QualitySettings.names.Length, "levels");
            Check.Equal("Fastest", QualitySettings.names[0], "first name");
            QualitySettings.DecreaseLevel();
            Check.Equal(0, QualitySettings.GetQualityLevel(), "no level below 0");
            QualitySettings.SetQualityLevel(99, false);
            Check.Equal(QualityLevel.Fantastic, QualitySettings.currentLevel, "99 is the last level");
            Check.Equal(5, PlayerPrefs.GetInt("KestoGraphicsQuality", -1), "kept in the preferences");
            QualitySettings.IncreaseLevel();
            Check.Equal(QualityLevel.Fantastic, QualitySettings.currentLevel, "no level above the last");
            QualitySettings.currentLevel = (QualityLevel)(-3);
            Check.Equal(0, QualitySettings.GetQualityLevel(), "negative is 0");
            QualitySettings.IncreaseLevel(false);
            Check.Equal(QualityLevel.Fast, QualitySettings.currentLevel, "one up");
            // index asked, level chosen and kept in the preferences
            foreach (int[] c in new[] { new[] { -3, 0 }, new[] { 1000, 5 }, new[] { 2, 2 }, new[] { int.MinValue, 0 } })
            {
                PlayerPrefs.SetInt("KestoGraphicsQuality", -1);
                QualitySettings.SetQualityLevel(c[0]);
                Check.Equal(c[1], QualitySettings.GetQualityLevel(), "SetQualityLevel(" + c[0] + ")");
                Check.Equal((QualityLevel)c[1], QualitySettings.currentLevel, "currentLevel after " + c[0]);
                Check.Equal(c[1], PlayerPrefs.GetInt("KestoGraphicsQuality", -1), "saved after " + c[0]);
            }
            QualitySettings.SetQualityLevel(0);
        }

        public static void TestSettingsAreClampedOnTheCurrentLevel()
        {
            foreach (var c in new[] { new { set = 3, back = 2 }, new { set = 0, back = 1 }, new { set = 9, back = 4 }, new { set = 4, back = 4 }, new { set = -2, back = 1 } })
            {
                QualitySettings.shadowCascades = c.set;
                Check.Equal(c.back, QualitySettings.shadowCascades, "cascades " + c.set);
            }
            QualitySettings.shadowDistance = -5.0f;
            Check.Equal(0.0f, QualitySettings.shadowDistance, "negative distance");
            QualitySettings.shadowDistance = float.NaN;
            Check.Equal(0.0f, QualitySettings.shadowDistance, "NaN distance");
            QualitySettings.shadowDistance = 40.0f;
            Check.Equal(40.0f, QualitySettings.shadowDistance, "distance");
            QualitySettings.shadowProjection = (ShadowProjection)7;
            Check.Equal(ShadowProjection.StableFit, QualitySettings.shadowProjection, "projection clamped");
            QualitySettings.pixelLightCount = 3;
            QualitySettings.softVegetation = true;
            QualitySettings.lodBias = 2.0f;
            QualitySettings.maximumLODLevel = 1;
            QualitySettings.particleRaycastBudget = 64;
            QualitySettings.blendWeights = BlendWeights.TwoBones;
            Check.True(QualitySettings.pixelLightCount == 3 && QualitySettings.softVegetation && QualitySettings.lodBias == 2.0f
                && QualitySettings.maximumLODLevel == 1 && QualitySettings.particleRaycastBudget == 64
                && QualitySettings.blendWeights == BlendWeights.TwoBones, "stored on the level");
            QualitySettings.SetQualityLevel(1, false);
            Check.Equal(0, QualitySettings.pixelLightCount == 3 ? 1 : 0, "another level has its own");
            QualitySettings.SetQualityLevel(0, false);
            Check.Equal(3, QualitySettings.pixelLightCount, "back on level 0");
        }

        public static void TestQueuedFramesAreClampedForTheDevice()
        {
            foreach (var c in new[] { new { set = 50, back = 10 }, new { set = -7, back = -1 }, new { set = 2, back = 2 } })
            {
                QualitySettings.maxQueuedFrames = c.set;
                Check.Equal(c.back, QualitySettings.maxQueuedFrames, "frames " + c.set);
            }
            Check.Equal(ColorSpace.Gamma, QualitySettings.activeColorSpace, "gamma");
        }
    }

    public class RenderSettingsTests
    {
        public static void TestFogAndLightSettingsAreStored()
        {
            RenderSettings.fogColor = new Color(0.5f, 0.25f, 0.0f, 1.0f);
            RenderSettings.fogStartDistance = 2.0f;
            RenderSettings.fogEndDistance = 30.0f;
            RenderSettings.fogDensity = 0.125f;
            RenderSettings.fogMode = FogMode.Linear;
            RenderSettings.fog = true;
            Check.True(RenderSettings.fog, "fog");
            RenderSettings.fog = false;
            Check.False(RenderSettings.fog, "no fog");
            Check.Equal(new Color(0.5f, 0.25f, 0.0f, 1.0f), RenderSettings.fogColor, "colour kept without fog");
            Check.Equal(2.0f, RenderSettings.fogStartDistance, "start kept");
            Check.Equal(30.0f, RenderSettings.fogEndDistance, "end kept");
            Check.Equal(0.125f, RenderSettings.fogDensity, "density");
            Check.Equal(FogMode.Linear, RenderSettings.fogMode, "mode");
            RenderSettings.ambientLight = Color.gray;
            Check.Equal(Color.gray, RenderSettings.ambientLight, "ambient");
            RenderSettings.haloStrength = 0.75f;
            RenderSettings.flareStrength = 0.25f;
            Check.Equal(0.75f, RenderSettings.haloStrength, "halo");
            Check.Equal(0.25f, RenderSettings.flareStrength, "flare");
            RenderSettings.skybox = null;
            Check.True(RenderSettings.skybox == null, "no skybox");
        }

        public static void TestComponentsStoreTheirSettings()
        {
            var go = new GameObject("Flare Holder", typeof(LensFlare), typeof(OcclusionArea), typeof(OcclusionPortal));
            var flare = go.GetComponent<LensFlare>();
            flare.brightness = 2.5f;
            flare.color = Color.red;
            flare.flare = null;
            Check.Equal(2.5f, flare.brightness, "brightness");
            Check.Equal(Color.red, flare.color, "colour");
            Check.True(flare.flare == null, "no flare");
            var area = go.GetComponent<OcclusionArea>();
            area.center = new Vector3(1, 2, 3);
            area.size = new Vector3(4, 5, 6);
            Check.Equal(new Vector3(1, 2, 3), area.center, "centre");
            Check.Equal(new Vector3(4, 5, 6), area.size, "size");
            var portal = go.GetComponent<OcclusionPortal>();
            portal.open = false;
            Check.False(portal.open, "closed");
            portal.open = true;
            Check.True(portal.open, "open");
            KestoEngine.Object.DestroyImmediate(go);
            Check.Equal("", Check.Throws<NullReferenceException>(() => flare.brightness = 1.0f).Message, "gone flare");
            Check.Equal("", Check.Throws<NullReferenceException>(() => { bool open = portal.open; }).Message, "gone portal");
        }
    }
}
