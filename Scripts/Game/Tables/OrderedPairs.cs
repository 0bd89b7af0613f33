using System;
using System.Collections;
using System.Collections.Generic;

// Keyed values that iterate in insertion order; a key added twice is an error.
public class OrderedPairs<TValue> : IEnumerable<KeyValuePair<string, TValue>>
{
    readonly List<KeyValuePair<string, TValue>> pairs = new List<KeyValuePair<string, TValue>>();

    public int Count { get { return pairs.Count; } }

    public void Add(string key, TValue value)
    {
        if (ContainsKey(key))
            throw new ArgumentException("An element with the same key already exists: " + key);
        pairs.Add(new KeyValuePair<string, TValue>(key, value));
    }

    public bool ContainsKey(string key)
    {
        foreach (KeyValuePair<string, TValue> pair in pairs)
            if (string.Equals(pair.Key, key, StringComparison.Ordinal))
                return true;
        return false;
    }

    public TValue this[string key]
    {
        get
        {
            foreach (KeyValuePair<string, TValue> pair in pairs)
                if (string.Equals(pair.Key, key, StringComparison.Ordinal))
                    return pair.Value;
            throw new KeyNotFoundException(key);
        }
    }

    public IEnumerator<KeyValuePair<string, TValue>> GetEnumerator()
    {
        return pairs.GetEnumerator();
    }

    IEnumerator IEnumerable.GetEnumerator()
    {
        return pairs.GetEnumerator();
    }
}
