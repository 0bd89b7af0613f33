using KestoEngine;

// A button that loads an engine level in the background when clicked.
public class LevelLoadButton : MonoBehaviour
{
    public const string DefaultLevel = "Showcase";

    public string levelName = DefaultLevel;

    void OnUiClick()
    {
        if (!string.IsNullOrEmpty(levelName))
            Application.LoadLevelAsync(levelName);
    }
}
