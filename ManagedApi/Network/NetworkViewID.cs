namespace KestoEngine
{
    // The identity of a network view: level prefix, ID and kind (1 scene ID, 0 allocated ID).
    public struct NetworkViewID
    {
        internal uint m_LevelPrefix;
        internal uint m_ID;
        internal uint m_Type;
    }
}
