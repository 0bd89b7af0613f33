using KestoEngine;

// The script of the sample network prefab: logs its arrival on each peer.
public class SampleNetworkSpawn : MonoBehaviour
{
    void OnNetworkInstantiate(NetworkMessageInfo info)
    {
        Debug.Log("network OnNetworkInstantiate " + gameObject.name);
    }
}
