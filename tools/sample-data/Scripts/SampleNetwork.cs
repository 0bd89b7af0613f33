using KestoEngine;

// Logs the network messages the sample scene receives, one line each. Once serving, it moves its
// own object, which the scene's network view observes; once connected, it logs where its copy is.
// A second view observes this script: the server counts frames, the clients log each count that
// arrives. Asked through KESTO_SAMPLE_NETWORK=server, it starts a server of four connections on
// any port at its start.
public class SampleNetwork : MonoBehaviour
{
    bool serving;
    bool connected;
    int beat;
    Vector3 lastLogged = new Vector3(-1000, -1000, -1000);

    void Start()
    {
        Debug.Log("network Network.peerType=" + (int)Network.peerType + " Network.connections.Length=" + Network.connections.Length);
        if (System.Environment.GetEnvironmentVariable("KESTO_SAMPLE_NETWORK") != "server")
            return;
        NetworkConnectionError result = Network.InitializeServer(4, 0, false);
        Debug.Log("network InitializeServer result=" + (int)result + " Network.isServer=" + Network.isServer);
    }

    void OnServerInitialized(NetworkPlayer player)
    {
        serving = true;
        Debug.Log("network OnServerInitialized player=" + player);
    }

    void OnPlayerConnected(NetworkPlayer player)
    {
        Debug.Log("network OnPlayerConnected player=" + player);
        Debug.Log("network Network.connections.Length=" + Network.connections.Length);
    }

    void OnConnectedToServer()
    {
        connected = true;
        Debug.Log("network OnConnectedToServer");
    }

    void OnPlayerDisconnected(NetworkPlayer player)
    {
        Debug.Log("network OnPlayerDisconnected player=" + player);
    }

    void OnDisconnectedFromServer(NetworkDisconnection reason)
    {
        connected = false;
        Debug.Log("network OnDisconnectedFromServer reason=" + (int)reason);
    }

    void OnFailedToConnect(NetworkConnectionError error)
    {
        Debug.Log("network OnFailedToConnect error=" + (int)error);
    }

    void OnMasterServerEvent(MasterServerEvent e)
    {
        Debug.Log("network OnMasterServerEvent " + (int)e);
    }

    [RPC]
    void SampleCall(string text, int number, NetworkMessageInfo info)
    {
        Debug.Log("network RPC SampleCall " + text + " " + number);
    }

    void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
    {
        int value = beat;
        stream.Serialize(ref value);
        if (stream.isReading && value != beat)
        {
            beat = value;
            Debug.Log("network state beat=" + beat);
        }
    }

    void Update()
    {
        if (serving)
        {
            ++beat;
            Vector3 p = transform.localPosition;
            transform.localPosition = new Vector3(p.x + 0.25f, 7, 0);
        }
        if (connected)
        {
            Vector3 p = transform.localPosition;
            if (p.x != lastLogged.x || p.y != lastLogged.y)
            {
                lastLogged = p;
                Debug.Log("network view position=" + p.x + "," + p.y);
            }
        }
    }
}
