namespace KestoEngine
{
    // Two bodies held together in place and orientation.
    public partial class FixedJoint : Joint
    {
    }
}
