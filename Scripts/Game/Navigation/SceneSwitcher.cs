using System.Globalization;
using KestoEngine;

// Moves the game between its scene scripts by the navigation triple (scene, message,
// argument); mode 0 loads an engine level instead. Keeps which layout root is in use.
public class SceneSwitcher : MonoBehaviour
{
    public const string MissingText = "SceneSwitcher: no scene switcher in the scene";

    public string homeScene = "";
    public string homeMessage = "";
    public string homeArgument = "";
    public string savedScene = "";
    public string savedMessage = "";
    public string savedArgument = "";
    public string currentScene = "";
    public string currentMessage = "";
    public string currentArgument = "";
    public string previousScene = "";
    public string previousMessage = "";
    public string previousArgument = "";
    public GameObject sceneObject;
    public int switchMode = 1;
    public int layoutIndex;

    public static SceneSwitcher instance;

    public static SceneSwitcher GetSceneSwitcher()
    {
        if (instance == null)
        {
            instance = (SceneSwitcher)Object.FindObjectOfType(typeof(SceneSwitcher));
            if (instance == null)
                Debug.LogError(MissingText);
        }
        return instance;
    }

    void Start()
    {
        string hidden = layoutIndex == 0 ? GameNames.LayoutRootA : layoutIndex == 1 ? GameNames.LayoutRootB : null;
        if (hidden == null)
            return;
        GameObject root = GameObject.Find(hidden);
        if (root != null)
            root.SetActive(false);
    }

    // The scene's object name without its suffix: the first letter upper-cased.
    public static string ObjectNameBase(string scene)
    {
        return char.ToUpper(scene[0], CultureInfo.InvariantCulture) + scene.Substring(1);
    }

    public void SwitchScene(string scene, string message, string argument)
    {
        previousScene = currentScene;
        previousMessage = currentMessage;
        previousArgument = currentArgument;
        currentScene = scene;
        currentMessage = message;
        currentArgument = argument;
        if (string.IsNullOrEmpty(currentScene))
            throw new System.ArgumentException("SceneSwitcher: the scene name is empty");
        string name = ObjectNameBase(currentScene);
        if (switchMode == 1)
        {
            sceneObject = GameObject.Find(name + GameNames.SceneSuffix);
            sceneObject.SendMessage(GameNames.EnterMessage);
        }
        else if (switchMode == 0)
        {
            Application.LoadLevelAsync(name);
        }
    }

    public void SwitchScene(string scene, string message)
    {
        SwitchScene(scene, message, "");
    }

    public void SwitchMessage(string message, string argument)
    {
        previousScene = currentScene;
        previousMessage = currentMessage;
        previousArgument = currentArgument;
        currentMessage = message;
        currentArgument = argument;
        sceneObject.SendMessage(GameNames.EnterMessage);
    }

    public void SwitchMessage(string message)
    {
        SwitchMessage(message, "");
    }

    public void GoHome()
    {
        if (string.IsNullOrEmpty(homeArgument))
            SwitchScene(homeScene, homeMessage);
        else
            SwitchScene(homeScene, homeMessage, homeArgument);
    }

    public void SaveCurrent()
    {
        savedScene = currentScene;
        savedMessage = currentMessage;
        savedArgument = currentArgument;
    }

    public void KeepCurrent()
    {
        SaveCurrent();
    }

    public string GetCurrentScene() { return currentScene; }
    public string GetCurrentMessage() { return currentMessage; }
    public string GetCurrentArgument() { return currentArgument; }
    public string GetPreviousScene() { return previousScene; }
    public string GetPreviousMessage() { return previousMessage; }
    public string GetPreviousArgument() { return previousArgument; }
}
