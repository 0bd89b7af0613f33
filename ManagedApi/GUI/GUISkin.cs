using System;

namespace KestoEngine
{
    // The styles, font and text settings the GUI draws with; an asset made as a script object.
    [Serializable]
    public sealed partial class GUISkin : ScriptableObject
    {
    }
}
