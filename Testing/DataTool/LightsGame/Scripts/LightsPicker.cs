using KestoEngine;
// Loads the scene "-scene NAME" on the command line names, with a pixel-light budget of 2, and
// says which device and shader each scene is drawn with.
public class LightsPicker : MonoBehaviour
{
    public string shaderName = "";

    void Awake()
    {
        QualitySettings.pixelLightCount = 2;
    }

    void Start()
    {
        Debug.Log("lights game: " + Application.loadedLevelName + " shader " + shaderName + " pixel lights "
            + QualitySettings.pixelLightCount);
        string[] args = System.Environment.GetCommandLineArgs();
        for (int i = 1; i + 1 < args.Length; ++i)
            if (args[i] == "-scene" && args[i + 1] != Application.loadedLevelName)
                Application.LoadLevel(args[i + 1]);
    }
}
