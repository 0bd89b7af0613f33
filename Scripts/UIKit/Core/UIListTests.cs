using KestoEngine;

namespace KestoEngineTests
{
    public class UIListTests
    {
        public static void TestANewListHoldsNothing()
        {
            var list = new UIList<string>();
            Check.Equal(0, list.size);
            Check.True(list.buffer == null, "no storage until the first Add");
            Check.False(list.Contains(null));
            Check.Equal(null, list.Pop());
            Check.True(list.ToArray() == null, "ToArray of an empty list");
            list.RemoveAt(0);
            Check.False(list.Remove("a"));
            int seen = 0;
            foreach (string s in list)
                ++seen;
            Check.Equal(0, seen);
        }

        public static void TestStorageStartsAt32AndDoubles()
        {
            var list = new UIList<int>();
            list.Add(0);
            Check.Equal(32, list.buffer.Length);
            for (int i = 1; i < 32; ++i)
                list.Add(i);
            int[] first = list.buffer;
            list.Add(32);
            Check.Equal(64, list.buffer.Length);
            Check.False(ReferenceEquals(first, list.buffer), "a new array");
            for (int i = 0; i <= 32; ++i)
                Check.Equal(i, list[i]);
        }

        public static void TestClearKeepsTheArray()
        {
            var list = new UIList<int>();
            list.Add(7);
            list.Add(8);
            int[] storage = list.buffer;
            list.Clear();
            Check.Equal(0, list.size);
            Check.True(ReferenceEquals(storage, list.buffer));
            Check.Equal(8, storage[1], "stale slots stay");
            list.Add(9);
            Check.Equal(9, storage[0], "the same array's slot 0");
            list.Release();
            Check.True(list.buffer == null && list.size == 0);
        }

        public static void TestInsertShiftsOrAppendsPastTheEnd()
        {
            var list = new UIList<string>();
            list.Add("a");
            list.Add("c");
            list.Insert(1, "b");
            list.Insert(10, "d");
            list.Insert(0, "0");
            Check.Equal("0,a,b,c,d", string.Join(",", list.ToArray()));
            Check.Throws<System.IndexOutOfRangeException>(() => list.Insert(-1, "x"));
        }

        public static void TestToArrayHandsOutTheListsOwnStorage()
        {
            var full = new UIList<int>();
            for (int i = 0; i < 32; ++i)
                full.Add(i);
            int[] storage = full.buffer;
            int[] array = full.ToArray();
            Check.True(ReferenceEquals(storage, array), "at capacity: the very buffer");
            full.Add(32);
            Check.False(ReferenceEquals(array, full.buffer), "growing leaves the handed-out array");
            Check.Equal(32, array.Length);

            var part = new UIList<int>();
            part.Add(1);
            part.Add(2);
            int[] trimmed = part.ToArray();
            Check.Equal(2, trimmed.Length);
            Check.True(ReferenceEquals(trimmed, part.buffer), "trimmed, and kept as the storage");
            part[0] = 5;
            Check.Equal(5, trimmed[0], "writes through the indexer reach it");

            part.Clear();
            Check.True(part.ToArray() == null && part.buffer == null, "empty: no storage");
        }

        public static void TestRemovingClearsTheVacatedSlot()
        {
            var list = new UIList<string>();
            foreach (string s in new[] { "a", "b", "c", "b" })
                list.Add(s);
            string[] storage = list.buffer;
            Check.True(list.Remove("b"));
            Check.Equal(3, list.size);
            Check.Equal("a,c,b", string.Join(",", new[] { list[0], list[1], list[2] }));
            Check.Equal(null, storage[3], "the slot left behind is cleared");
            list.RemoveAt(-1);
            list.RemoveAt(3);
            Check.Equal(3, list.size, "RemoveAt outside 0..size-1 does nothing");
            list.RemoveAt(0);
            Check.Equal("c", list[0]);
            Check.Equal(null, storage[2]);
            Check.Equal("b", list.Pop());
            Check.Equal(null, storage[1]);
            Check.True(list.Contains("c"));
            Check.False(list.Contains("b"));
            list.Add(null);
            Check.False(list.Contains(null), "a null element never matches");
            Check.True(list.Remove(null), "but removes as null");
        }

        struct Tagged
        {
            public int key;
            public char tag;
        }

        public static void TestSortIsStable()
        {
            var list = new UIList<Tagged>();
            int[] keys = { 3, 1, 2, 1, 3, 0, 2 };
            for (int i = 0; i < keys.Length; ++i)
                list.Add(new Tagged { key = keys[i], tag = (char)('a' + i) });
            list.Sort((x, y) => x.key.CompareTo(y.key));
            string order = "";
            for (int i = 0; i < list.size; ++i)
                order += list[i].tag;
            Check.Equal("fbdcgae", order);
            list.Sort((x, y) => 0);
            string same = "";
            for (int i = 0; i < list.size; ++i)
                same += list[i].tag;
            Check.Equal("fbdcgae", same, "all equal: unchanged");
        }

        public static void TestEnumerationSeesChangesMadeDuringIt()
        {
            var list = new UIList<int>();
            list.Add(1);
            list.Add(2);
            int sum = 0;
            foreach (int v in list)
            {
                sum += v;
                if (v == 1)
                    list.Add(10);
            }
            Check.Equal(13, sum);
        }
    }
}
