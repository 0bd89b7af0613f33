using System;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // The material the test host generated: inputs "$outputsize", "$randomseed", "tint" (a colour
    // from 0 to 1, label "Tint", group "Colours", step 0.25), "pattern" (items 3 "dots" and 5
    // "stripes") and "flag"; outputs "checker" (red and blue) and "flat"; readable and with
    // every output generated.
    public static class ProceduralTestHost
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern ProceduralMaterial Material();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Flags();
    }

    public class ProceduralMaterialTests
    {
        public static void TestDescriptionsAreFilledFieldByFieldInInputOrder()
        {
            ProceduralPropertyDescription[] descriptions = ProceduralTestHost.Material().GetProceduralPropertyDescriptions();
            string[] names = { "$outputsize", "$randomseed", "tint", "pattern", "flag" };
            Check.Equal(names.Length, descriptions.Length);
            for (int i = 0; i < names.Length; ++i)
                Check.Equal(names[i], descriptions[i].name, "input " + i);
            ProceduralPropertyDescription tint = descriptions[2];
            Check.Equal("Tint", tint.label);
            Check.Equal("Colours", tint.group);
            Check.Equal(ProceduralPropertyType.Color4, tint.type);
            Check.True(tint.hasRange, "clamped");
            Check.Equal(0f, tint.minimum);
            Check.Equal(1f, tint.maximum);
            Check.Equal(0.25f, tint.step);
            Check.Equal(0, tint.enumOptions.Length);
            ProceduralPropertyDescription pattern = descriptions[3];
            Check.Equal(ProceduralPropertyType.Enum, pattern.type);
            Check.False(pattern.hasRange, "no range");
            Check.Equal("dots,stripes", string.Join(",", pattern.enumOptions));
        }

        public static void TestAnUnknownInputReadsEmptyAndTakesNothing()
        {
            ProceduralMaterial material = ProceduralTestHost.Material();
            Check.False(material.HasProceduralProperty("Tint"), "names are exact");
            Check.True(material.HasProceduralProperty("tint"), "tint");
            Check.Equal(0f, material.GetProceduralFloat("missing"));
            Check.Equal(-1, material.GetProceduralEnum("missing"));
            Check.Equal(new Vector4(0, 0, 0, 0), material.GetProceduralVector("missing"));
            Check.Equal(new Color(0, 0, 0, 0), material.GetProceduralColor("missing"));
            Check.False(material.GetProceduralBoolean("missing"), "bool");
            Check.True(material.GetProceduralTexture("missing") == null, "texture");
            Check.Equal(-1, material.GetProceduralEnum("tint"), "not an enumeration");
            material.SetProceduralFloat("missing", 3);
            material.RebuildTexturesImmediately();
            Check.False(material.HasProceduralProperty("missing"), "nothing added");
        }

        public static void TestValuesGoByNameAndAnEnumIndexOutsideTheItemsChangesNothing()
        {
            ProceduralMaterial material = ProceduralTestHost.Material();
            Check.Equal(0, material.GetProceduralEnum("pattern"), "the item of value 3");
            var rows = new[] { new { index = 1, read = 1 }, new { index = 2, read = 1 }, new { index = -1, read = 1 }, new { index = 0, read = 0 } };
            foreach (var row in rows)
            {
                material.SetProceduralEnum("pattern", row.index);
                material.RebuildTexturesImmediately();
                Check.Equal(row.read, material.GetProceduralEnum("pattern"), "after index " + row.index);
            }
            material.SetProceduralBoolean("flag", true);
            material.RebuildTexturesImmediately();
            Check.Equal(1f, material.GetProceduralFloat("flag"), "true is 1");
            material.SetProceduralFloat("flag", 0.5f);
            material.RebuildTexturesImmediately();
            Check.False(material.GetProceduralBoolean("flag"), "0.5 is not above 0.5");
            material.SetProceduralColor("tint", new Color(0.25f, 0.5f, 0.75f, 1));
            material.RebuildTexturesImmediately();
            Check.Equal(new Color(0.25f, 0.5f, 0.75f, 1), material.GetProceduralColor("tint"));
            material.SetProceduralVector("tint", new Vector4(2, -1, 0.5f, 1));
            material.RebuildTexturesImmediately();
            Check.Equal(new Vector4(1, 0, 0.5f, 1), material.GetProceduralVector("tint"), "clamped to the range");
            Check.False(material.isProcessing, "done");
        }

        public static void TestLoadingReadabilityAndTheCacheSizeCode()
        {
            ProceduralMaterial material = ProceduralTestHost.Material();
            material.isLoadTimeGenerated = false;
            Check.Equal(ProceduralLoadingBehavior.DoNothing, material.loadingBehavior);
            Check.False(material.isLoadTimeGenerated, "off");
            material.isLoadTimeGenerated = true;
            Check.Equal(ProceduralLoadingBehavior.Generate, material.loadingBehavior);
            Check.True(material.isLoadTimeGenerated, "on");

            int others = ProceduralTestHost.Flags() & ~0x1000;
            Check.True(material.isReadable, "readable");
            material.isReadable = false;
            Check.False(material.isReadable, "not readable");
            Check.Equal(others, ProceduralTestHost.Flags(), "the other flags kept");
            material.isReadable = true;
            Check.Equal(others | 0x1000, ProceduralTestHost.Flags(), "readable again");

            // The size code the setter derives, not the size set.
            var rows = new[] { new { set = 0, read = 1 }, new { set = 1, read = 2 }, new { set = 2, read = 3 }, new { set = 3, read = 3 }, new { set = 4, read = 0 } };
            foreach (var row in rows)
            {
                material.cacheSize = (ProceduralCacheSize)row.set;
                Check.Equal(row.read, (int)material.cacheSize, "set " + row.set);
            }
            Check.True(ProceduralMaterial.isSupported, "supported");
            ProceduralProcessorUsage usage = ProceduralMaterial.substanceProcessorUsage;
            ProceduralMaterial.substanceProcessorUsage = ProceduralProcessorUsage.All;
            Check.Equal(ProceduralProcessorUsage.All, ProceduralMaterial.substanceProcessorUsage);
            ProceduralMaterial.substanceProcessorUsage = usage;
        }

        public static void TestAPresetIsReadEditedSetAndReadBack()
        {
            ProceduralMaterial material = ProceduralTestHost.Material();
            material.SetProceduralColor("tint", new Color(0, 1, 0, 1));
            material.RebuildTexturesImmediately();
            string preset = material.preset;
            string old = "identifier=\"tint\" uid=\"3\" type=\"3\" value=\"0.000000,1.000000,0.000000,1.000000\"";
            Check.True(preset.Contains(old), "the tint in the preset: " + preset);
            string edited = preset.Replace(old, "identifier=\"tint\" uid=\"3\" type=\"3\" value=\"0.500000,0.250000,1.000000,1.000000\"");
            material.preset = edited;
            material.RebuildTexturesImmediately();
            Check.Equal(new Color(0.5f, 0.25f, 1, 1), material.GetProceduralColor("tint"), "the edited value");
            Check.Equal(edited, material.preset, "read back");
            // A preset without its format version changes nothing.
            material.preset = edited.Replace("formatversion=\"1.0\"", "formatversion=\"2.0\"").Replace("0.500000,0.250000", "0.000000,0.000000");
            material.RebuildTexturesImmediately();
            Check.Equal(edited, material.preset, "a malformed preset is refused");
        }

        public static void TestGeneratedTexturesAndTheirPixels()
        {
            ProceduralMaterial material = ProceduralTestHost.Material();
            Texture[] textures = material.GetGeneratedTextures();
            Check.Equal(2, textures.Length);
            ProceduralTexture checker = material.GetGeneratedTexture("checker");
            Check.True(object.ReferenceEquals(textures[0], checker), "the first output");
            Check.True(material.GetGeneratedTexture("none") == null, "no output of that name");
            Check.True(checker.HasBeenGenerated(), "generated");
            Check.True(object.ReferenceEquals(material, checker.GetProceduralMaterial()), "its material");

            Color32[] pixels = checker.GetPixels32(0, 0, 4, 4);
            Check.Equal(16, pixels.Length);
            Check.Equal(new Color32(255, 0, 0, 255), pixels[0], "a red cell");
            Check.Equal(new Color32(0, 0, 255, 255), pixels[2], "a blue cell");
            var sizes = new[] { new { w = 0, h = 0, count = 1 }, new { w = 3, h = 2, count = 6 }, new { w = -4, h = 5, count = 5 } };
            foreach (var size in sizes)
                Check.Equal(size.count, checker.GetPixels32(0, 0, size.w, size.h).Length, size.w + " x " + size.h);

            material.isReadable = false;
            LogProbe.Clear();
            Color32[] unread = checker.GetPixels32(0, 0, 4, 4);
            material.isReadable = true;
            Check.Equal(16, unread.Length);
            foreach (Color32 pixel in unread)
                Check.Equal(new Color32(0, 0, 0, 0), pixel, "zeros");
            Check.Equal(1, LogProbe.Count("The isReadable property of Substance Bindings Procedural should be set to true in order to use GetPixels32 on its texture outputs."));
        }

        public static void TestADestroyedMaterialRaisesANullReference()
        {
            ProceduralMaterial material = ProceduralTestHost.Material();
            ProceduralMaterial copy = Unbound();
            NullReferenceException raised = Check.Throws<NullReferenceException>(() => copy.GetProceduralFloat("tint"));
            Check.Equal("", raised.Message, "empty message");
            Check.True(material.HasProceduralProperty("tint"), "the live one answers");
        }

        // A wrapper bound to no engine object, as one of a destroyed material is.
        static ProceduralMaterial Unbound()
        {
            return (ProceduralMaterial)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(typeof(ProceduralMaterial));
        }
    }
}
