using KestoEngine;

// Logs the network messages the sample scene receives, one line each. Once serving, it moves its
// own object, which the scene's network view observes; once connected, it logs where its copy is.
// A second view observes this script: the server counts frames, the clients log each count that
// arrives. Its role comes from KESTO_SAMPLE_NETWORK: unset, it starts nothing; "server" starts a
// server of four connections on any port and logs the port it got; "client:PORT" connects to
// that port on 127.0.0.1. The server greets each player by a remote call, a connected client
// greets the server, and a player who leaves takes its objects and buffered calls with it; after three counts the client says goodbye, disconnects and quits, and the
// server quits once that client has gone. With KESTO_SAMPLE_MASTER_PORT the server registers at
// the master server on 127.0.0.1 and a client ("client" or "client:PORT") connects to the host it
// lists; a master server that did not answer in time is asked again a little later. The server greets its first player with the network prefab and a buffered call to
// everyone, which later players receive too. KESTO_SAMPLE_PLAYERS (1 unset) is how many players
// the server sees leave before it quits; KESTO_SAMPLE_PASSWORD, when set, is the server's
// password and the one a client connects with (never logged).
public class SampleNetwork : MonoBehaviour
{
    const string kGameType = "KestoSample";

    bool serving;
    bool connected;
    bool isClientRole;
    bool askingHosts;
    bool greeted;
    System.Collections.Generic.List<NetworkPlayer> leaving = new System.Collections.Generic.List<NetworkPlayer>();
    int departed;
    int beat;
    int beatsHeard;
    int leaveAtFrame = -1;
    int nextHostQueryFrame;
    int registerAtFrame = -1;
    const int ConnectDelayFrames = 5;
    int connectPort;
    int connectAtFrame;
    Vector3 lastLogged = new Vector3(-1000, -1000, -1000);

    static int MasterPort()
    {
        int port;
        return int.TryParse(System.Environment.GetEnvironmentVariable("KESTO_SAMPLE_MASTER_PORT"), out port) ? port : 0;
    }

    static int PlayersToServe()
    {
        int players;
        return int.TryParse(System.Environment.GetEnvironmentVariable("KESTO_SAMPLE_PLAYERS"), out players) && players > 0 ? players : 1;
    }

    static string Password()
    {
        return System.Environment.GetEnvironmentVariable("KESTO_SAMPLE_PASSWORD") ?? "";
    }

    // The network prefab the scene's network manager knows, not a copy of it.
    static GameObject NetworkPrefab()
    {
        foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(GameObject)))
            if (found.name == "Sample Network Prefab")
                return (GameObject)found;
        return null;
    }

    void Start()
    {
        Debug.Log("network Network.peerType=" + (int)Network.peerType + " Network.connections.Length=" + Network.connections.Length);
        string role = System.Environment.GetEnvironmentVariable("KESTO_SAMPLE_NETWORK");
        if (role == "server")
        {
            Network.incomingPassword = Password();
            NetworkConnectionError result = Network.InitializeServer(4, 0, false);
            Debug.Log("network InitializeServer result=" + (int)result + " Network.isServer=" + Network.isServer);
            return;
        }
        if (role == null || (role != "client" && !role.StartsWith("client:")))
            return;
        isClientRole = true;
        if (MasterPort() != 0)
        {
            MasterServer.ipAddress = "127.0.0.1";
            MasterServer.port = MasterPort();
            askingHosts = true;
            return;
        }
        int port = 0;
        if (role == "client" || !int.TryParse(role.Substring("client:".Length), out port) || port <= 0 || port > 65535)
        {
            Debug.LogError("network KESTO_SAMPLE_NETWORK=client:PORT needs a port from 1 to 65535");
            return;
        }
        // Connects once the player runs its frames: a slow first frame would otherwise spend the
        // connection's attempts before the server is heard.
        connectPort = port;
        connectAtFrame = Time.frameCount + ConnectDelayFrames;
    }

    void OnServerInitialized(NetworkPlayer player)
    {
        serving = true;
        Debug.Log("network OnServerInitialized player=" + player);
        Debug.Log("network server port=" + Network.player.port);
        if (MasterPort() == 0)
            return;
        MasterServer.ipAddress = "127.0.0.1";
        MasterServer.port = MasterPort();
        RegisterAtMasterServer();
    }

    void RegisterAtMasterServer()
    {
        MasterServer.RegisterHost(kGameType, "Sample Game", "two players");
    }

    // A loaded machine may let the connection's attempts run out: the server registers again
    // (the client's next host list request connects again by itself).
    void OnFailedToConnectToMasterServer(NetworkConnectionError error)
    {
        Debug.Log("network OnFailedToConnectToMasterServer error=" + (int)error);
        if (serving)
            registerAtFrame = Time.frameCount + 30;
    }

    void OnPlayerConnected(NetworkPlayer player)
    {
        Debug.Log("network OnPlayerConnected player=" + player);
        Debug.Log("network Network.connections.Length=" + Network.connections.Length);
        networkView.RPC("SampleGreeting", player, "from-server", 1);
        if (greeted)
            return;
        greeted = true;
        GameObject prefab = NetworkPrefab();
        if (prefab != null)
            Network.Instantiate(prefab, new Vector3(0, 50, 0), Quaternion.identity, 0);
        else
            Debug.LogError("network the sample network prefab is not loaded");
        networkView.RPC("SampleCall", RPCMode.AllBuffered, "hello", 42);
    }

    void OnConnectedToServer()
    {
        connected = true;
        Debug.Log("network OnConnectedToServer");
        networkView.RPC("SampleGreeting", RPCMode.Server, "from-client", 2);
    }

    void OnPlayerDisconnected(NetworkPlayer player)
    {
        Debug.Log("network OnPlayerDisconnected player=" + player);
        // Its objects and its buffered calls go with it: they would go on counting against its
        // address, and reach every later player.
        Network.RemoveRPCs(player);
        Network.DestroyPlayerObjects(player);
        if (leaving.Contains(player) && ++departed == PlayersToServe())
        {
            Debug.Log("network server quits");
            Application.Quit();
        }
    }

    void OnDisconnectedFromServer(NetworkDisconnection reason)
    {
        connected = false;
        Debug.Log("network OnDisconnectedFromServer reason=" + (int)reason);
        if (isClientRole)
            Application.Quit();
    }

    void OnFailedToConnect(NetworkConnectionError error)
    {
        Debug.Log("network OnFailedToConnect error=" + (int)error);
        if (isClientRole)
            Application.Quit();
    }

    void OnMasterServerEvent(MasterServerEvent e)
    {
        Debug.Log("network OnMasterServerEvent " + (int)e);
    }

    [RPC]
    void SampleCall(string text, int number, NetworkMessageInfo info)
    {
        Debug.Log("network RPC SampleCall " + text + " " + number + " sender=" + info.sender);
    }

    [RPC]
    void SampleGreeting(string text, int number, NetworkMessageInfo info)
    {
        Debug.Log("network RPC SampleGreeting " + text + " " + number + " sender=" + info.sender);
    }

    // The client leaves for good: the server quits once it has gone.
    [RPC]
    void SampleGoodbye(NetworkMessageInfo info)
    {
        Debug.Log("network RPC SampleGoodbye sender=" + info.sender);
        leaving.Add(info.sender);
    }

    void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
    {
        int value = beat;
        stream.Serialize(ref value);
        if (stream.isReading && value != beat)
        {
            beat = value;
            Debug.Log("network state beat=" + beat);
            if (isClientRole && ++beatsHeard == 3)
            {
                networkView.RPC("SampleGoodbye", RPCMode.Server);
                leaveAtFrame = Time.frameCount + 10;
            }
        }
    }

    void Update()
    {
        if (connectPort != 0 && Time.frameCount >= connectAtFrame)
        {
            NetworkConnectionError connecting = Network.Connect("127.0.0.1", connectPort, Password());
            connectPort = 0;
            Debug.Log("network Connect result=" + (int)connecting);
        }
        if (registerAtFrame >= 0 && Time.frameCount >= registerAtFrame)
        {
            registerAtFrame = -1;
            RegisterAtMasterServer();
        }
        if (askingHosts && Time.frameCount >= nextHostQueryFrame)
        {
            HostData[] hosts = MasterServer.PollHostList();
            if (hosts.Length > 0)
            {
                askingHosts = false;
                HostData host = hosts[0];
                Debug.Log("network host list row: " + host.gameName + " port=" + host.port + " players=" + host.connectedPlayers + "/" + host.playerLimit
                    + " comment=" + host.comment);
                Debug.Log("network Connect result=" + (int)Network.Connect(host, Password()));
            }
            else
            {
                MasterServer.RequestHostList(kGameType);
                nextHostQueryFrame = Time.frameCount + 30;
            }
        }
        if (leaveAtFrame >= 0 && Time.frameCount >= leaveAtFrame)
        {
            leaveAtFrame = -1;
            Debug.Log("network client disconnects after three values");
            Network.Disconnect();
            Application.Quit();
        }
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
