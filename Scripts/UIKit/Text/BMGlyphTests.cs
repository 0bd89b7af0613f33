using KestoEngine;

namespace KestoEngineTests
{
    public class BMGlyphTests
    {
        public static void TestKerningPairsAreFoundReplacedAndAppended()
        {
            var glyph = new BMGlyph();
            Check.True(glyph.kerning == null, "no list until the first pair");
            Check.Equal(0, glyph.GetKerning(65), "no list: 0");
            glyph.SetKerning(65, -2);
            glyph.SetKerning(65, -2);
            Check.Equal(2, glyph.kerning.Count, "one pair");
            Check.Equal(-2, glyph.GetKerning(65));
            Check.Equal(0, glyph.GetKerning(66));
            glyph.SetKerning(66, 3);
            glyph.SetKerning(65, 1);
            Check.Equal("65,1,66,3", string.Join(",", glyph.kerning.ConvertAll(v => v.ToString()).ToArray()), "replaced in place, appended at the end");
            Check.Equal(0, glyph.GetKerning(-2), "amounts are not characters");
        }

        public static void TestAStoredKerningListOfOddLengthIsReadSafely()
        {
            var glyph = new BMGlyph();
            glyph.kerning = new System.Collections.Generic.List<int> { 65, -1, 66 };
            Check.Equal(-1, glyph.GetKerning(65));
            Check.Equal(0, glyph.GetKerning(66), "the lone last element has no amount");
            glyph.SetKerning(67, 4);
            Check.Equal("65,-1,67,4", string.Join(",", glyph.kerning.ConvertAll(v => v.ToString()).ToArray()));
            Check.Equal(4, glyph.GetKerning(67));
        }

        static BMGlyph Glyph(int x, int y, int width, int height)
        {
            var glyph = new BMGlyph();
            glyph.x = x;
            glyph.y = y;
            glyph.width = width;
            glyph.height = height;
            glyph.offsetX = 1;
            glyph.offsetY = 1;
            return glyph;
        }

        // x, y, width, height, offsetX, offsetY after trimming (2, 3, 10, 6) with offsets 1, 1.
        public static void TestTrimCutsTheRectangleAndKeepsThePixelsInPlace()
        {
            int[][] cases =
            {
                // xMin, yMin, xMax, yMax, then the expected glyph
                new[] { 4, 0, 100, 100, 4, 3, 8, 6, 3, 1 },
                new[] { 0, 0, 8, 100, 2, 3, 6, 6, 1, 1 },
                new[] { 0, 5, 100, 7, 2, 5, 10, 2, 1, 3 },
                new[] { 0, 0, 100, 100, 2, 3, 10, 6, 1, 1 },
                new[] { 4, 5, 8, 7, 4, 5, 4, 2, 3, 3 },
                // Outside the area: the size goes negative and nothing stops it.
                new[] { 20, 0, 30, 100, 20, 3, -8, 6, 19, 1 },
            };
            foreach (int[] c in cases)
            {
                BMGlyph glyph = Glyph(2, 3, 10, 6);
                glyph.Trim(c[0], c[1], c[2], c[3]);
                string what = "trimmed to " + c[0] + "," + c[1] + ".." + c[2] + "," + c[3];
                Check.Equal(c[4] + "," + c[5] + "," + c[6] + "," + c[7] + "," + c[8] + "," + c[9],
                    glyph.x + "," + glyph.y + "," + glyph.width + "," + glyph.height + "," + glyph.offsetX + "," + glyph.offsetY, what);
            }
        }

        public static void TestGetGlyphLooksUpAndCreatesOnRequest()
        {
            var table = new BMGlyphTable();
            Check.False(table.isValid);
            Check.Equal(0, table.glyphCount);
            Check.True(table.GetGlyph(65) == null, "an empty table without creation");
            Check.Equal(0, table.glyphCount, "nothing created");
            BMGlyph made = table.GetGlyph(65, true);
            Check.True(made != null);
            Check.Equal(65, made.index);
            Check.Equal("0,0,0,0,0,0,0,0", made.x + "," + made.y + "," + made.width + "," + made.height + "," + made.offsetX + ","
                + made.offsetY + "," + made.advance + "," + made.channel, "all else 0");
            Check.True(made.kerning == null);
            Check.Equal(1, table.glyphCount);
            Check.True(table.isValid);
            Check.True(ReferenceEquals(made, table.GetGlyph(65)), "found again");
            Check.True(ReferenceEquals(made, table.GetGlyph(65, true)), "not created twice");
            Check.Equal(1, table.glyphCount);
        }

        public static void TestTheLookupIsRebuiltFromTheListWhenEmpty()
        {
            var table = new BMGlyphTable();
            BMGlyph a = Glyph(0, 0, 1, 1);
            a.index = 97;
            BMGlyph first = Glyph(0, 0, 2, 2);
            first.index = 98;
            BMGlyph second = Glyph(0, 0, 3, 3);
            second.index = 98;
            table.glyphList.Add(a);
            table.glyphList.Add(null);
            table.glyphList.Add(first);
            table.glyphList.Add(second);
            Check.True(ReferenceEquals(a, table.GetGlyph(97)), "the stored list is read on the first lookup");
            Check.True(ReferenceEquals(first, table.GetGlyph(98)), "two glyphs of one code: the first in list order");

            // Added to the list directly: not seen until the lookup is empty again.
            BMGlyph late = Glyph(0, 0, 1, 1);
            late.index = 99;
            table.glyphList.Add(late);
            Check.True(table.GetGlyph(99) == null, "the lookup is already built");
            table.Clear();
            Check.Equal(0, table.glyphCount);
            table.glyphList.Add(late);
            Check.True(ReferenceEquals(late, table.GetGlyph(99)), "rebuilt after Clear");
            Check.True(table.GetGlyph(97) == null, "Clear dropped the old glyphs");
        }

        public static void TestTableTrimReachesEveryGlyph()
        {
            var table = new BMGlyphTable();
            table.Trim(0, 0, 1, 1);
            table.GetGlyph(65, true).width = 10;
            table.glyphList.Add(null);
            BMGlyph b = table.GetGlyph(66, true);
            b.x = 2;
            b.width = 10;
            table.Trim(4, 0, 8, 100);
            BMGlyph a = table.GetGlyph(65);
            Check.Equal("4,4,4", a.x + "," + a.width + "," + a.offsetX);
            Check.Equal("4,4,2", b.x + "," + b.width + "," + b.offsetX);
        }
    }
}
