using System;
using System.Collections;
using System.Runtime.Serialization;

namespace KestoEngine
{
    // Stores any generic list as its count, an array of its items and a version of 0.
    public class GenericListSurrogate : ISerializationSurrogate
    {
        public static readonly GenericListSurrogate Instance = new GenericListSurrogate();

        const string kSizeEntry = "_size";
        const string kItemsEntry = "_items";
        const string kVersionEntry = "_version";

        public GenericListSurrogate()
        {
        }

        public void GetObjectData(object list, SerializationInfo info, StreamingContext context)
        {
            IList items = (IList)list;
            Type elementType = list.GetType().GetGenericArguments()[0];
            Array array = Array.CreateInstance(elementType, items.Count);
            items.CopyTo(array, 0);
            info.AddValue(kSizeEntry, items.Count);
            info.AddValue(kItemsEntry, array);
            info.AddValue(kVersionEntry, 0);
        }

        public object SetObjectData(object list, SerializationInfo info, StreamingContext context, ISurrogateSelector selector)
        {
            IList result = (IList)Activator.CreateInstance(list.GetType());
            int size = info.GetInt32(kSizeEntry);
            if (size == 0)
                return result;
            Array items = (Array)info.GetValue(kItemsEntry, typeof(Array));
            if (items != null)
            {
                int count = Math.Min(size, items.Length);
                for (int i = 0; i < count; i++)
                    result.Add(items.GetValue(i));
            }
            return result;
        }
    }
}
