using System;
using System.Collections.Generic;

namespace KestoEngine
{
    // Per-control state objects of the immediate-mode GUI (text editors, drag states, scroll
    // views), kept by control ID for the life of the process.
    public class GUIStateCache
    {
        static Dictionary<int, object> s_StateCache;

        static GUIStateCache()
        {
            s_StateCache = new Dictionary<int, object>();
        }

        public GUIStateCache()
        {
        }

        // The object stored for the ID when its type is exactly t; otherwise a new t, stored in
        // place of whatever the ID held.
        public static object GetStateObject(Type t, int controlID)
        {
            object instance;
            if (s_StateCache.TryGetValue(controlID, out instance) && instance.GetType() == t)
                return instance;
            instance = Activator.CreateInstance(t);
            s_StateCache[controlID] = instance;
            return instance;
        }

        // The stored object when it is a t (or derives from it), else null; an ID that never held
        // one raises KeyNotFoundException.
        public static object QueryStateObject(Type t, int controlID)
        {
            object instance = s_StateCache[controlID];
            return t.IsInstanceOfType(instance) ? instance : null;
        }
    }
}
