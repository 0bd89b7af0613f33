using System;
using System.Collections.Generic;
using System.Runtime.Serialization;
using KestoEngine;

namespace KestoEngineTests
{
    public class CollectionSurrogateTests
    {
        static SerializationInfo NewInfo(Type type)
        {
            return new SerializationInfo(type, new FormatterConverter());
        }

        public static void TestSelectorHandsOutSurrogatesForListsAndDictionariesOnly()
        {
            CollectionSurrogateSelector selector = new CollectionSurrogateSelector();
            ISurrogateSelector chosen;
            ISerializationSurrogate surrogate = selector.GetSurrogate(typeof(List<string>), new StreamingContext(), out chosen);
            Check.True(surrogate == GenericListSurrogate.Instance, "the shared list surrogate");
            Check.True(chosen == selector, "the list's selector");
            surrogate = selector.GetSurrogate(typeof(Dictionary<string, int>), new StreamingContext(), out chosen);
            Check.True(surrogate is GenericDictionarySurrogate<string, int>, "a closed dictionary surrogate");
            Check.True(chosen == selector, "the dictionary's selector");
            Type[] others = { typeof(int), typeof(string), typeof(HashSet<int>), typeof(Queue<int>) };
            foreach (Type other in others)
            {
                surrogate = selector.GetSurrogate(other, new StreamingContext(), out chosen);
                Check.True(surrogate == null && chosen == null, "no surrogate for " + other);
            }
            bool threw = false;
            try { selector.GetNextSelector(); } catch (NotImplementedException) { threw = true; }
            Check.True(threw, "GetNextSelector");
            threw = false;
            try { selector.ChainSelector(selector); } catch (NotImplementedException) { threw = true; }
            Check.True(threw, "ChainSelector");
        }

        public static void TestListRoundTripsAsANewListAndAnEmptyListSkipsTheItems()
        {
            List<string> list = new List<string> { "a", null, "c" };
            SerializationInfo info = NewInfo(list.GetType());
            GenericListSurrogate.Instance.GetObjectData(list, info, new StreamingContext());
            Check.Equal(3, info.MemberCount, "entries");
            Check.Equal(0, info.GetInt32("_version"), "version");
            List<string> target = new List<string> { "old" };
            List<string> read = (List<string>)GenericListSurrogate.Instance.SetObjectData(target, info, new StreamingContext(), null);
            Check.True(read != target, "a new list");
            Check.Equal(3, read.Count, "count");
            Check.Equal("a", read[0]);
            Check.True(read[1] == null, "null item");
            Check.Equal("c", read[2]);
            Check.Equal(1, target.Count, "the argument is untouched");

            SerializationInfo empty = NewInfo(typeof(List<int>));
            empty.AddValue("_size", 0);
            List<int> none = (List<int>)GenericListSurrogate.Instance.SetObjectData(new List<int>(), empty, new StreamingContext(), null);
            Check.Equal(0, none.Count, "empty list without items entry");

            // A size larger than the stored items stops at the items.
            SerializationInfo short_ = NewInfo(typeof(List<int>));
            short_.AddValue("_size", 5);
            short_.AddValue("_items", new int[] { 7, 8 });
            List<int> two = (List<int>)GenericListSurrogate.Instance.SetObjectData(new List<int>(), short_, new StreamingContext(), null);
            Check.Equal(2, two.Count, "stops at the items");
        }

        public static void TestDictionaryRoundTripsWithItsComparer()
        {
            Dictionary<string, int> dictionary = new Dictionary<string, int>(StringComparer.OrdinalIgnoreCase);
            dictionary["One"] = 1;
            dictionary["two"] = 2;
            GenericDictionarySurrogate<string, int> surrogate = new GenericDictionarySurrogate<string, int>();
            SerializationInfo info = NewInfo(dictionary.GetType());
            surrogate.GetObjectData(dictionary, info, new StreamingContext());
            Dictionary<string, int> read = (Dictionary<string, int>)surrogate.SetObjectData(null, info, new StreamingContext(), null);
            Check.Equal(2, read.Count, "pairs");
            Check.Equal(1, read["ONE"], "the comparer came back");
            Check.Equal(2, read["two"]);

            Dictionary<string, int> emptySource = new Dictionary<string, int>(StringComparer.OrdinalIgnoreCase);
            SerializationInfo emptyInfo = NewInfo(emptySource.GetType());
            surrogate.GetObjectData(emptySource, emptyInfo, new StreamingContext());
            Check.Equal(3, emptyInfo.MemberCount, "an empty dictionary writes three entries");
            Dictionary<string, int> empty = (Dictionary<string, int>)surrogate.SetObjectData(null, emptyInfo, new StreamingContext(), null);
            Check.Equal(0, empty.Count, "empty");
            Check.True(empty.Comparer == StringComparer.OrdinalIgnoreCase, "stored comparer");
        }
    }
}
