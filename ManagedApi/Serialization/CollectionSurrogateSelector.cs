using System;
using System.Collections.Generic;
using System.Runtime.Serialization;

namespace KestoEngine
{
    // Hands out surrogates for the class library's generic lists and dictionaries, so that
    // formatters store them through fixed entries rather than their reflection-driven form.
    public class CollectionSurrogateSelector : ISurrogateSelector
    {
        public CollectionSurrogateSelector()
        {
        }

        public ISerializationSurrogate GetSurrogate(Type type, StreamingContext context, out ISurrogateSelector selector)
        {
            if (type.IsGenericType)
            {
                Type definition = type.GetGenericTypeDefinition();
                if (definition == typeof(List<>))
                {
                    selector = this;
                    return GenericListSurrogate.Instance;
                }
                if (definition == typeof(Dictionary<,>))
                {
                    selector = this;
                    Type surrogate = typeof(GenericDictionarySurrogate<,>).MakeGenericType(type.GetGenericArguments());
                    return (ISerializationSurrogate)Activator.CreateInstance(surrogate);
                }
            }
            selector = null;
            return null;
        }

        public void ChainSelector(ISurrogateSelector selector)
        {
            throw new NotImplementedException();
        }

        public ISurrogateSelector GetNextSelector()
        {
            throw new NotImplementedException();
        }
    }
}
