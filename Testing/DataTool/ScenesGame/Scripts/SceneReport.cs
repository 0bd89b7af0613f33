using KestoEngine;

// Loads the scene "-scene NAME" on the command line names, and says what each scene holds: its
// main camera's background and size, its markers and beacons, and the prefab every scene can load.
public class SceneReport : MonoBehaviour
{
    void Start()
    {
        Camera main = Camera.main;
        string markers = "";
        foreach (Object found in FindObjectsOfType(typeof(Marker)))
            markers += " " + ((Marker)found).scene;
        GameObject coin = (GameObject)Resources.Load("Prefabs/Coin", typeof(GameObject));
        Debug.Log("scenes game: " + Application.loadedLevelName + " camera " + (main != null ? main.backgroundColor + " size " + main.orthographicSize : "none")
            + " markers" + markers + " beacons " + GameObject.FindGameObjectsWithTag("Beacon").Length
            + " prefab " + (coin != null ? coin.name : "none"));
        string[] args = System.Environment.GetCommandLineArgs();
        for (int i = 1; i + 1 < args.Length; ++i)
            if (args[i] == "-scene" && args[i + 1] != Application.loadedLevelName)
                Application.LoadLevel(args[i + 1]);
    }
}
