using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class LightTests
    {
        static Light NewLight(LightType type)
        {
            Light light = new GameObject("Light Test", typeof(Light)).light;
            light.type = type;
            return light;
        }

        static void Gone(Light light)
        {
            KestoEngine.Object.DestroyImmediate(light.gameObject);
        }

        public static void TestSettersKeepTheirValuesWithinRange()
        {
            Light light = NewLight(LightType.Spot);
            // property, value set, value read back
            object[][] cases =
            {
                new object[] { "intensity", -1.0f, 0.0f },
                new object[] { "intensity", 9.0f, 8.0f },
                new object[] { "intensity", 8.0f, 8.0f },
                new object[] { "intensity", 0.5f, 0.5f },
                new object[] { "spotAngle", 200.0f, 179.0f },
                new object[] { "spotAngle", 0.0f, 1.0f },
                new object[] { "spotAngle", 45.0f, 45.0f },
                new object[] { "range", -5.0f, 0.0f },
                new object[] { "range", 12.0f, 12.0f },
            };
            foreach (object[] c in cases)
            {
                string property = (string)c[0];
                float value = (float)c[1];
                if (property == "intensity")
                {
                    light.intensity = value;
                    Check.Equal((float)c[2], light.intensity, "intensity set to " + value);
                }
                else if (property == "spotAngle")
                {
                    light.spotAngle = value;
                    Check.Equal((float)c[2], light.spotAngle, "spotAngle set to " + value);
                }
                else
                {
                    light.range = value;
                    Check.Equal((float)c[2], light.range, "range set to " + value);
                }
            }
            Gone(light);
        }

        // Plain stores wait for the next consistency check; an unchanged cookie runs none.
        public static void TestShadowBiasIsClampedByTheNextConsistencyCheckOnly()
        {
            Light light = NewLight(LightType.Spot);
            light.shadowBias = 20.0f;
            Check.Equal(20.0f, light.shadowBias, "a plain store");
            light.cookie = null;
            Check.Equal(20.0f, light.shadowBias, "setting the cookie it already has checks nothing");
            light.spotAngle = 30.0f;
            Check.Equal(10.0f, light.shadowBias, "the spot angle's consistency check clamps it");
            Gone(light);
        }

        public static void TestRetiredPropertiesReadFixedValues()
        {
            Light light = NewLight(LightType.Spot);
            foreach (float value in new[] { 3.0f, -1.0f, 0.0f })
            {
                light.shadowDepthOffset = value;
                light.shadowSizeOffset = value;
                Check.Equal(0.0f, light.shadowDepthOffset, "depth offset after " + value);
                Check.Equal(0.0f, light.shadowSizeOffset, "size offset after " + value);
            }
            light.falloff = false;
            Check.True(light.falloff, "falloff after false");
            Gone(light);
        }

        public static void TestPlainValuesReadBackAsStored()
        {
            Light light = NewLight(LightType.Point);
            light.color = new Color(0.25f, 0.5f, 0.75f, 1.0f);
            Check.Equal(new Color(0.25f, 0.5f, 0.75f, 1.0f), light.color, "color");
            light.shadows = LightShadows.Soft;
            Check.Equal(LightShadows.Soft, light.shadows, "shadows");
            light.shadowStrength = 0.25f;
            Check.Equal(0.25f, light.shadowStrength, "shadowStrength");
            light.renderMode = LightRenderMode.ForceVertex;
            Check.Equal(LightRenderMode.ForceVertex, light.renderMode, "renderMode");
            light.cullingMask = 6;
            Check.Equal(6, light.cullingMask, "cullingMask");
            light.alreadyLightmapped = true;
            Check.True(light.alreadyLightmapped, "alreadyLightmapped");
            Check.Equal(LightType.Point, light.type, "type");
            Check.True(light.flare == null, "no flare");
            Check.True(light.cookie == null, "no cookie");
            Gone(light);
        }

        public static void TestGetLightsFiltersByTypeAndLayer()
        {
            Light onLayer2 = NewLight(LightType.Point);
            onLayer2.cullingMask = 1 << 2;
            Light everywhere = NewLight(LightType.Point);
            everywhere.cullingMask = -1;
            Light spot = NewLight(LightType.Spot);
            // layer, point lights expected
            int[][] cases = { new[] { 2, 2 }, new[] { 0, 1 }, new[] { 31, 1 }, new[] { 32, 0 }, new[] { 40, 0 }, new[] { -1, 0 } };
            foreach (int[] c in cases)
            {
                Light[] found = Light.GetLights(LightType.Point, c[0]);
                Check.Equal(c[1], found.Length, "point lights on layer " + c[0]);
                foreach (Light light in found)
                    Check.True(light == onLayer2 || light == everywhere, "only point lights");
            }
            Light[] both = Light.GetLights(LightType.Point, 2);
            Check.True(both[0] == onLayer2 && both[1] == everywhere, "in the light manager's order");
            Check.Equal(0, Light.GetLights(LightType.Directional, 0).Length, "a type no light has");
            Gone(onLayer2);
            Gone(everywhere);
            Gone(spot);
        }

        public static void TestADestroyedLightRaisesAnEmptyNullReference()
        {
            Light light = NewLight(LightType.Point);
            Gone(light);
            Action[] calls =
            {
                () => { float x = light.intensity; },
                () => light.range = 1.0f,
                () => { Color c = light.color; },
                () => light.cookie = null,
            };
            foreach (Action call in calls)
            {
                NullReferenceException e = Check.Throws<NullReferenceException>(call, "a destroyed light");
                Check.Equal("", e.Message, "its message");
            }
        }

        public static void TestTheComponentAccessorsFindTheLight()
        {
            GameObject go = new GameObject("Light Accessors", typeof(Light));
            Check.True(go.light != null, "GameObject.light");
            Check.True(go.transform.light == go.light, "Component.light");
            GameObject bare = new GameObject("No Light");
            Check.True(bare.light == null, "null without a light");
            KestoEngine.Object.DestroyImmediate(bare);
            KestoEngine.Object.DestroyImmediate(go);
        }
    }
}
