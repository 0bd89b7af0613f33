using System;

namespace KestoEngine
{
    // Stored with the native object. NotSaved keeps an object out of the object searches and
    // from being unloaded as unused.
    [Flags]
    public enum HideFlags
    {
        None = 0,
        HiddenInHierarchy = 1,
        HiddenInInspector = 2,
        NotSaved = 4,
        NotEditable = 8,
        HiddenAndNotSaved = 13,
    }
}
