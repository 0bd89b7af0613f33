using KestoEngine;

// A button that leaves for another scene: its click message names OnClicked, which plays the
// click sound and hands the configured scene, message and argument to the scene switcher.
public class SceneButton : MonoBehaviour
{
    public string sceneName;
    public string openMessage;
    public string argument;

    void Start()
    {
    }

    void Update()
    {
    }

    public void OnClicked()
    {
        SoundManager.GetSoundManager().PlaySound(SoundIds.EffectId1);
        ScriptLog.Log(sceneName);
        SceneSwitcher.GetSceneSwitcher().SwitchScene(sceneName, openMessage, argument);
    }
}
