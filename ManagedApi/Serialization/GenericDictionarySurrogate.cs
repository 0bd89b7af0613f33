using System;
using System.Collections.Generic;
using System.Runtime.Serialization;

namespace KestoEngine
{
    // Reads back what a generic dictionary writes of itself: its comparer and, when it held
    // pairs, the array of its pairs.
    public class GenericDictionarySurrogate<TKey, TValue> : ISerializationSurrogate
    {
        const string kComparerEntry = "Comparer";
        const string kPairsEntry = "KeyValuePairs";

        public GenericDictionarySurrogate()
        {
        }

        public void GetObjectData(object dictionary, SerializationInfo info, StreamingContext context)
        {
            ((Dictionary<TKey, TValue>)dictionary).GetObjectData(info, context);
        }

        public object SetObjectData(object dictionary, SerializationInfo info, StreamingContext context, ISurrogateSelector selector)
        {
            IEqualityComparer<TKey> comparer = (IEqualityComparer<TKey>)info.GetValue(kComparerEntry, typeof(IEqualityComparer<TKey>));
            Dictionary<TKey, TValue> result = new Dictionary<TKey, TValue>(comparer);
            // Version, comparer and hash size come first; the pairs only when there were any.
            if (info.MemberCount > 3)
            {
                KeyValuePair<TKey, TValue>[] pairs = (KeyValuePair<TKey, TValue>[])info.GetValue(kPairsEntry, typeof(KeyValuePair<TKey, TValue>[]));
                if (pairs != null)
                {
                    foreach (KeyValuePair<TKey, TValue> pair in pairs)
                        result.Add(pair.Key, pair.Value);
                }
            }
            return result;
        }
    }
}
