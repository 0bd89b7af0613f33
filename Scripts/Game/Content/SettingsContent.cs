using KestoEngine;

// The settings page: three volume entries (slider of six steps, volume slider with its bars and
// mute icon, the level child whose collider drags the slider, the label tinted while adjusting)
// and the exit entry. Drawn like the road's pages: background panel at z 2, parts at depth 2-5.
public static class SettingsContent
{
    static UISpriteAtlas atlas;

    public static void AddObjects(ContentBuilder content)
    {
        atlas = ScreenContent.UIAtlas;
        content.Prefab("Screens/" + SettingsScene.PagePath, SettingsPage());
    }

    static GameObject Child(GameObject parent, string name)
    {
        var go = new GameObject(name);
        if (parent != null)
        {
            // Setting the parent keeps the world place: put it back at the parent's origin.
            go.transform.parent = parent.transform;
            go.transform.localPosition = Vector3.zero;
            go.layer = parent.layer;
        }
        return go;
    }

    static GameObject Sprite(GameObject parent, string name, string sprite, float x, float y, float w, float h, int depth)
    {
        GameObject go = Child(parent, name);
        go.transform.localPosition = new Vector3(x, y, 0f);
        go.transform.localScale = new Vector3(w, h, 1f);
        UISpriteWidget widget = go.AddComponent<UISpriteWidget>();
        widget.atlas = atlas;
        widget.spriteName = sprite;
        widget.depth = depth;
        return go;
    }

    static GameObject Entry(GameObject parent, string name, float x, float y, float w, float h)
    {
        GameObject go = Child(parent, name);
        go.transform.localPosition = new Vector3(x, y, 0f);
        go.AddComponent<BoxCollider>().size = new Vector3(w, h, 1f);
        go.AddComponent<UIMessageOnEvent>();
        Sprite(go, "Face", "btn", 0f, 0f, w, h, 2);
        return go;
    }

    static GameObject VolumeEntry(GameObject page, string name, float y)
    {
        GameObject entry = Entry(page, name, 0f, y, 440f, 90f);
        UISliderControl slider = entry.AddComponent<UISliderControl>();
        slider.stepCount = 6;
        slider.notifyTarget = entry;
        VolumeSlider volume = entry.AddComponent<VolumeSlider>();
        Sprite(Child(entry, PageNames.LabelChild), "Face", "white", -150f, 0f, 100f, 50f, 3);
        GameObject bars = Child(entry, "Bars");
        for (int i = 0; i < 6; ++i)
            Sprite(bars, "Bar" + i, "num_5", -60f + 40f * i, 0f, 30f, 40f, 3);
        volume.barsRoot = bars;
        volume.muteIcon = Sprite(entry, "Mute", "new", 190f, 0f, 30f, 30f, 4);
        GameObject level = Child(entry, PageNames.LevelChild);
        BoxCollider drag = level.AddComponent<BoxCollider>();
        drag.size = new Vector3(240f, 60f, 1f);
        drag.center = new Vector3(40f, 0f, 0f);
        drag.enabled = false;
        return entry;
    }

    static GameObject SettingsPage()
    {
        GameObject page = Child(null, SettingsScene.PageName);
        GameObject background = Child(page, "Background");
        background.transform.localPosition = new Vector3(0f, 0f, 2f);
        background.AddComponent<UIWidgetPanel>();
        Sprite(background, "Face", "bg", 0f, 0f, 640f, 960f, 1);
        SoundSettingsScreen screen = page.AddComponent<SoundSettingsScreen>();
        screen.volumeEntry1 = VolumeEntry(page, PageNames.MusicEntry, 260f);
        screen.volumeEntry2 = VolumeEntry(page, PageNames.EffectEntry, 20f);
        screen.volumeEntry3 = VolumeEntry(page, PageNames.VoiceEntry, -100f);
        screen.exitEntry = Entry(page, RoadNames.BackEntry, 0f, -240f, 300f, 80f);
        return page;
    }
}
