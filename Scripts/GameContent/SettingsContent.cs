using KestoEngine;

// The settings page: three volume entries (slider of six steps, volume slider with its bars, the
// bar of its level lit, and mute icon, the level child whose collider drags the slider, the
// label tinted while adjusting) and the exit entry. Drawn like the road's pages: background panel at z 2, parts at depth 2-5.
public static class SettingsContent
{
    static PageBuilder parts;
    public const string HitChild = "Hit";

    public static void AddObjects(ContentBuilder content)
    {
        parts = new PageBuilder(ScreenContent.UIAtlas, 2, true);
        content.Prefab("Screens/" + SettingsScene.PagePath, SettingsPage());
    }

    // The bars' span: the slider's measure and the level child's drag area.
    static readonly Vector3 BarsSize = new Vector3(240f, 60f, 1f);
    static readonly Vector3 BarsCenter = new Vector3(40f, 0f, 0f);
    // The bar of the entry's level, gold among dim ones.
    public static readonly Color LitBar = new Color(1f, 0.8f, 0.2f, 1f);
    public static readonly Color UnlitBar = new Color(0.45f, 0.48f, 0.6f, 1f);

    // A tap on the entry reaches it through its hit child, which relays the click only: the
    // slider on the entry never sees that press, so a tap chooses the entry and moves nothing.
    // The entry's own box is the slider's measure and takes no ray; while the level is adjusted
    // the level child, in front of the hit child, relays presses and drags to the slider.
    static GameObject VolumeEntry(GameObject page, string name, float y, string caption)
    {
        GameObject entry = parts.Entry(page, name, 0f, y, 440f, 90f);
        BoxCollider measure = entry.GetComponent<BoxCollider>();
        measure.size = BarsSize;
        measure.center = BarsCenter;
        measure.enabled = false;
        GameObject hit = parts.Child(entry, HitChild);
        hit.AddComponent<BoxCollider>().size = new Vector3(440f, 90f, 1f);
        UIEventRelay click = hit.AddComponent<UIEventRelay>();
        click.relayTarget = entry;
        click.relayClick = true;
        UISliderControl slider = entry.AddComponent<UISliderControl>();
        slider.stepCount = 6;
        slider.notifyTarget = entry;
        VolumeSlider volume = entry.AddComponent<VolumeSlider>();
        volume.litColor = LitBar;
        volume.unlitColor = UnlitBar;
        entry.AddComponent<VolumeLevelShow>();
        parts.Sprite(parts.Child(entry, PageNames.LabelChild), "Face", "white", -150f, 0f, 100f, 50f, 3);
        // The volume's name, dark on its plate.
        GameObject text = parts.Label(entry, PageBuilder.CaptionName, -150f, 0f, GameFont.Small);
        UILabelWidget label = text.GetComponent<UILabelWidget>();
        label.text = caption;
        label.color = new Color(0.1f, 0.15f, 0.35f, 1f);
        label.effect = UILabelWidget.TextEffect.None;
        GameObject bars = parts.Child(entry, "Bars");
        for (int i = 0; i < 6; ++i)
            parts.Sprite(bars, "Bar" + i, GaugePictures.LevelBarSprite, -60f + 40f * i, 0f, 30f, 40f, 3);
        volume.barsRoot = bars;
        volume.muteIcon = parts.Sprite(entry, "Mute", BadgePictures.MuteSprite, 190f, 0f, 30f, 30f, 4);
        GameObject level = parts.Child(entry, PageNames.LevelChild);
        level.transform.localPosition = new Vector3(0f, 0f, -1f);
        BoxCollider drag = level.AddComponent<BoxCollider>();
        drag.size = BarsSize;
        drag.center = BarsCenter;
        drag.enabled = false;
        UIEventRelay slide = level.AddComponent<UIEventRelay>();
        slide.relayTarget = entry;
        slide.relayPress = true;
        slide.relayDrag = true;
        return entry;
    }

    static GameObject SettingsPage()
    {
        GameObject page = parts.Page(SettingsScene.PageName);
        SoundSettingsScreen screen = page.AddComponent<SoundSettingsScreen>();
        screen.volumeEntry1 = VolumeEntry(page, PageNames.MusicEntry, 260f, "Music");
        screen.volumeEntry2 = VolumeEntry(page, PageNames.EffectEntry, 20f, "Effects");
        screen.volumeEntry3 = VolumeEntry(page, PageNames.VoiceEntry, -100f, "Voice");
        screen.exitEntry = parts.BackEntry(page, 0f, -240f, 300f, 80f);
        return page;
    }
}
