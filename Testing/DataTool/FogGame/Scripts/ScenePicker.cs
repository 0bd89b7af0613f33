using KestoEngine;
// Loads the scene "-scene NAME" on the command line names, and says what each scene's render
// settings are.
public class ScenePicker : MonoBehaviour
{
    void Start()
    {
        Debug.Log("fog game: " + Application.loadedLevelName + " fog " + RenderSettings.fog + " " + RenderSettings.fogMode
            + " colour " + RenderSettings.fogColor + " density " + RenderSettings.fogDensity
            + " from " + RenderSettings.fogStartDistance + " to " + RenderSettings.fogEndDistance
            + " ambient " + RenderSettings.ambientLight + " sky " + (RenderSettings.skybox != null ? RenderSettings.skybox.shader.name : "none"));
        string[] args = System.Environment.GetCommandLineArgs();
        for (int i = 1; i + 1 < args.Length; ++i)
            if (args[i] == "-scene" && args[i + 1] != Application.loadedLevelName)
                Application.LoadLevel(args[i + 1]);
    }
}
