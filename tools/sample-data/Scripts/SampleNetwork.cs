using KestoEngine;

// Logs the network messages the sample scene receives, one line each.
public class SampleNetwork : MonoBehaviour
{
    void OnServerInitialized(NetworkPlayer player)
    {
        Debug.Log("network OnServerInitialized player=" + player);
    }

    void OnPlayerConnected(NetworkPlayer player)
    {
        Debug.Log("network OnPlayerConnected player=" + player);
    }

    void OnConnectedToServer()
    {
        Debug.Log("network OnConnectedToServer");
    }

    void OnPlayerDisconnected(NetworkPlayer player)
    {
        Debug.Log("network OnPlayerDisconnected player=" + player);
    }

    void OnDisconnectedFromServer(NetworkDisconnection reason)
    {
        Debug.Log("network OnDisconnectedFromServer reason=" + (int)reason);
    }

    void OnFailedToConnect(NetworkConnectionError error)
    {
        Debug.Log("network OnFailedToConnect error=" + (int)error);
    }
}
