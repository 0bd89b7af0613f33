namespace KestoEngine
{
    // The avatar asset: the skeleton, and for a humanoid its human description, that an
    // animator binds to its transforms.
    public partial class Avatar : Object
    {
    }
}
