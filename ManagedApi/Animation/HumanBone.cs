namespace KestoEngine
{
    // Which transform of a model plays which human bone, with its limits.
    public struct HumanBone
    {
        public string boneName;
        public string humanName;
        public HumanLimit limit;
    }
}
