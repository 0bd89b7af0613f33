namespace KestoEngine
{
    // The rest pose of one transform of a model, as the avatar builder reads it.
    public struct SkeletonBone
    {
        public string name;
        public Vector3 position;
        public Quaternion rotation;
        public Vector3 scale;
        // Nonzero when the rest pose was changed.
        public int transformModified;
    }
}
