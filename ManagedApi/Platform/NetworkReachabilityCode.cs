namespace KestoEngine
{
    public enum NetworkReachabilityCode
    {
        NotReachable = 0,
        ReachableViaCarrierDataNetwork = 1,
        ReachableViaLocalAreaNetwork = 2
    }
}
