using System;
using KestoEngine;

namespace KestoEngineTests
{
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
}
