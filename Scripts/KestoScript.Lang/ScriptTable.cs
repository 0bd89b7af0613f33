using System.Collections;

namespace KestoScript.Lang
{
    // The dialect's dictionary: a hash table, so that it goes wherever one is taken (the tween
    // arguments among them).
    public class ScriptTable : Hashtable
    {
        public ScriptTable()
        {
        }

        // Pairs of key and value, as the dialect's literal gives them.
        public ScriptTable(params object[] pairs)
        {
            for (int i = 0; i + 1 < pairs.Length; i += 2)
                this[pairs[i]] = pairs[i + 1];
        }
    }
}
