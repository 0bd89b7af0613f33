using KestoEngine;

// The start-up scene's game state: the game manager, the sound manager (its tag and the
// synthesised clips by number), the screen fader that opens the game from white, a
// black-clearing camera behind all, and the settings resource.
public static class GameStateContent
{
    public static void AddSettings(ContentBuilder content)
    {
        content.Settings.tags = new string[] { SoundManager.ManagerTag };
        content.TextResource(GameSettings.ResourceName, "GameSettings.txt");
        SoundContent.Make(content);
    }

    // Objects of the current scene.
    public static void AddObjects()
    {
        GameObject cameraObject = new GameObject("Background Camera");
        Camera camera = cameraObject.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags.SolidColor;
        camera.backgroundColor = new Color(0f, 0f, 0f, 1f);
        camera.cullingMask = 0;
        camera.depth = -100f;

        new GameObject("GameController").AddComponent<GameController>();

        GameObject soundObject = new GameObject("SoundManager");
        soundObject.tag = SoundManager.ManagerTag;
        SoundManager sound = soundObject.AddComponent<SoundManager>();
        sound.musicClips = SoundContent.music;
        sound.effectClips = SoundContent.effects;
        sound.voiceClips = SoundContent.voices;

        GameObject fader = new GameObject("Fader");
        fader.AddComponent<ScreenFader>();
        fader.AddComponent<FadeInOnStart>();
    }
}
