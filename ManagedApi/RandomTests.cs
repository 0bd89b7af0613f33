using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class RandomTests
    {
        public static void TestSeedGivesTheDocumentedSequence()
        {
            KestoEngine.Random.seed = 0;
            Check.Equal(0, KestoEngine.Random.seed);
            // The state (0, 1, 1812433254, 1900727103) draws 1900725526 first.
            Check.Same(0.58413965f, KestoEngine.Random.value);
            Check.NotEqual(0, KestoEngine.Random.seed);
        }

        public static void TestIntegerRanges()
        {
            KestoEngine.Random.seed = 12345;
            int before = KestoEngine.Random.seed;
            Check.Equal(5, KestoEngine.Random.Range(5, 5));
            Check.Equal(before, KestoEngine.Random.seed, "an empty range does not draw");
            for (int i = 0; i < 200; i++)
            {
                Check.Equal(0, KestoEngine.Random.Range(0, 1));
                int down = KestoEngine.Random.Range(3, -2);
                Check.True(down <= 3 && down >= -1, "descending range " + down);
                int full = KestoEngine.Random.Range(int.MinValue, int.MaxValue);
                Check.True(full < int.MaxValue, "full span");
                float f = KestoEngine.Random.Range(2.0f, 1.0f);
                Check.True(f >= 1.0f && f <= 2.0f, "float range " + f);
            }
        }
    }
}
