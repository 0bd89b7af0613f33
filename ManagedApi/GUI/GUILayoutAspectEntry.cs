namespace KestoEngine
{
    // An entry whose height follows its final width by a fixed aspect (width over height).
    internal sealed class GUILayoutAspectEntry : GUILayoutEntry
    {
        float aspect;

        public GUILayoutAspectEntry(float aspect, GUILayoutOption[] options)
            : base(0, 0, 0, 0, GUIStyle.none)
        {
            this.aspect = aspect;
            ApplyOptions(options);
        }

        public override void CalcHeight()
        {
            minHeight = maxHeight = rect.width / aspect;
        }
    }
}
