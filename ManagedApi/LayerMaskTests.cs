using System;
using KestoEngine;

namespace KestoEngineTests
{
    // Run with the built-in layer names registered.
    public class LayerMaskTests
    {
        public static void TestIntConversionsKeepAllBits()
        {
            int[] values = { 0, 1, 1 << 31, -1, int.MaxValue, 0x55AA00FF };
            foreach (int v in values)
            {
                LayerMask mask = v;
                int back = mask;
                Check.Equal(v, back, "round trip of " + v);
                Check.Equal(v, mask.value, "value of " + v);
            }
        }

        public static void TestLayerNames()
        {
            Check.Equal("Default", LayerMask.LayerToName(0));
            Check.Equal("Ignore Raycast", LayerMask.LayerToName(2));
            Check.Equal("", LayerMask.LayerToName(3), "an unnamed layer");
            Check.Equal(4, LayerMask.NameToLayer("Water"));
            Check.Equal(-1, LayerMask.NameToLayer("No Such Layer"));
            Check.Equal(-1, LayerMask.NameToLayer(null), "null name");

            Check.Equal(0, LogProbe.Count("Layer index out of bounds"));
            Check.Equal("", LayerMask.LayerToName(32), "layer 32");
            Check.Equal("", LayerMask.LayerToName(-1), "a negative layer");
            Check.Equal(2, LogProbe.Count("Layer index out of bounds"), "both refused with an error");
        }
    }

    public class NativeHandleObjectTests
    {
        class Handle : NativeHandleObject
        {
            public Handle(long pointer)
            {
                typeof(NativeHandleObject).GetField("m_Ptr", System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic)
                    .SetValue(this, new IntPtr(pointer));
            }
        }

        public static void TestEqualityIsByPointer()
        {
            Handle zero = new Handle(0);
            Handle five = new Handle(5);
            Handle otherFive = new Handle(5);
            Handle seven = new Handle(7);
            NativeHandleObject none = null;

            // (a, b, expected a == b)
            object[,] cases = {
                { none, none, true },
                { zero, none, true },
                { none, zero, true },
                { five, none, false },
                { none, five, false },
                { five, otherFive, true },
                { five, seven, false },
                { zero, new Handle(0), true },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                NativeHandleObject a = (NativeHandleObject)cases[i, 0];
                NativeHandleObject b = (NativeHandleObject)cases[i, 1];
                bool expected = (bool)cases[i, 2];
                Check.Equal(expected, a == b, "== case " + i);
                Check.Equal(!expected, a != b, "!= case " + i);
            }

            Check.False((bool)zero, "a zero pointer converts to false");
            Check.True((bool)five, "a live pointer converts to true");
            Check.True(five.Equals(otherFive), "Equals by pointer");
            Check.Equal(five.GetHashCode(), otherFive.GetHashCode(), "same pointer, same hash");
            Check.Equal(5, five.GetHashCode(), "hash is the pointer");
            Check.Equal(unchecked((int)0x87654321L), new Handle(0x1287654321L).GetHashCode(), "a wide pointer hashes without raising");
            // Another type compares this handle with null.
            Check.True(zero.Equals("text"), "zero handle against another type");
            Check.False(five.Equals("text"), "live handle against another type");
        }
    }

    public class HumanDescriptionTests
    {
        static int StoredFlag(HumanLimit limit)
        {
            return (int)typeof(HumanLimit).GetField("m_UseDefaultValues", System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic).GetValue(limit);
        }

        public static void TestLimitAccessors()
        {
            HumanLimit limit = new HumanLimit();
            Check.False(limit.useDefaultLimits, "zero-filled");
            limit.useDefaultLimits = true;
            Check.True(limit.useDefaultLimits, "set true");
            Check.Equal(1, StoredFlag(limit), "true is stored as 1");
            limit.useDefaultLimits = false;
            Check.Equal(0, StoredFlag(limit), "false is stored as 0");

            object boxed = limit;
            typeof(HumanLimit).GetField("m_UseDefaultValues", System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic).SetValue(boxed, 5);
            Check.True(((HumanLimit)boxed).useDefaultLimits, "any nonzero value reads true");

            limit.min = new Vector3(-10, -20, -30);
            limit.max = new Vector3(10, 20, 30);
            limit.thirdVector = new Vector3(1, 2, 3);
            limit.length = 0.5f;
            Check.True(limit.min.Equals(new Vector3(-10, -20, -30)) && limit.max.Equals(new Vector3(10, 20, 30)), "min and max");
            Check.True(limit.thirdVector.Equals(new Vector3(1, 2, 3)), "third vector");
            Check.Equal(0.5f, limit.length);

            HumanDescription description = new HumanDescription();
            HumanBone[] bones = { new HumanBone() };
            description.human = bones;
            description.feetSpacing = 0.25f;
            description.armTwist = 0.5f;
            Check.True(object.ReferenceEquals(bones, description.human), "arrays stored as given");
            Check.Equal(0.25f, description.feetSpacing);
            Check.Equal(0.5f, description.armTwist);
        }
    }
}
