using System;
using System.Collections.Generic;

// The kit's growable list: Clear keeps the array, so refilling allocates nothing. The storage is
// public; ToArray hands out the list's own array trimmed to its count.
public class UIList<T>
{
    public T[] buffer;
    public int size = 0;

    public IEnumerator<T> GetEnumerator()
    {
        if (buffer == null)
            yield break;
        for (int i = 0; i < size; ++i)
            yield return buffer[i];
    }

    public T this[int i]
    {
        get { return buffer[i]; }
        set { buffer[i] = value; }
    }

    void Grow()
    {
        T[] grown = new T[buffer == null ? 32 : Math.Max(buffer.Length << 1, 32)];
        if (buffer != null && size > 0)
            Array.Copy(buffer, grown, size);
        buffer = grown;
    }

    void Trim()
    {
        if (size > 0)
        {
            if (size < buffer.Length)
            {
                T[] trimmed = new T[size];
                Array.Copy(buffer, trimmed, size);
                buffer = trimmed;
            }
        }
        else
        {
            buffer = null;
        }
    }

    public void Add(T item)
    {
        if (buffer == null || size == buffer.Length)
            Grow();
        buffer[size++] = item;
    }

    public void Insert(int index, T item)
    {
        if (index < 0)
            throw new IndexOutOfRangeException();
        if (buffer == null || size == buffer.Length)
            Grow();
        if (index < size)
        {
            for (int i = size; i > index; --i)
                buffer[i] = buffer[i - 1];
            buffer[index] = item;
            ++size;
        }
        else
        {
            Add(item);
        }
    }

    public bool Contains(T item)
    {
        if (buffer == null)
            return false;
        for (int i = 0; i < size; ++i)
            if (buffer[i] != null && buffer[i].Equals(item))
                return true;
        return false;
    }

    public bool Remove(T item)
    {
        if (buffer == null)
            return false;
        EqualityComparer<T> comparer = EqualityComparer<T>.Default;
        for (int i = 0; i < size; ++i)
        {
            if (comparer.Equals(buffer[i], item))
            {
                --size;
                buffer[i] = default(T);
                for (int b = i; b < size; ++b)
                    buffer[b] = buffer[b + 1];
                buffer[size] = default(T);
                return true;
            }
        }
        return false;
    }

    public void RemoveAt(int index)
    {
        if (buffer == null || index < 0 || index >= size)
            return;
        --size;
        buffer[index] = default(T);
        for (int b = index; b < size; ++b)
            buffer[b] = buffer[b + 1];
        buffer[size] = default(T);
    }

    public T Pop()
    {
        if (buffer == null || size == 0)
            return default(T);
        T item = buffer[--size];
        buffer[size] = default(T);
        return item;
    }

    public void Clear()
    {
        size = 0;
    }

    public void Release()
    {
        size = 0;
        buffer = null;
    }

    public T[] ToArray()
    {
        Trim();
        return buffer;
    }

    // Adjacent exchanges until a pass makes none: stable, allocation-free.
    public void Sort(Comparison<T> comparer)
    {
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (int i = 1; i < size; ++i)
            {
                if (comparer(buffer[i - 1], buffer[i]) > 0)
                {
                    T temp = buffer[i];
                    buffer[i] = buffer[i - 1];
                    buffer[i - 1] = temp;
                    changed = true;
                }
            }
        }
    }
}
