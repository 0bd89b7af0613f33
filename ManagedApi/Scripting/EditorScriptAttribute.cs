using System;

namespace KestoEngine
{
    // Marks a script class (or a base of it) as an editor-only script.
    [AttributeUsage(AttributeTargets.Class)]
    public class EditorScriptAttribute : Attribute
    {
        public EditorScriptAttribute()
        {
        }
    }
}
