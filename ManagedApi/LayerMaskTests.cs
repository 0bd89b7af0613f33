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
}
