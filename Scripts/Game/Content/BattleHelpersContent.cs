using System.Collections.Generic;
using KestoEngine;

// The battle page's helper prefabs: the tap marker and its grid, the result panel with its
// level-up window, the fusion panel with its card, list, row, overlay, icon and flash.
public static class BattleHelpersContent
{
    // The prefabs the battle page refers to.
    public static GameObject MarkerPrefab, GridPrefab, ResultPrefab, FusionPrefab;

    static GameObject Child(GameObject parent, string name)
    {
        var go = new GameObject(name);
        go.transform.parent = parent.transform;
        go.layer = parent.layer;
        return go;
    }

    // A prefab placed under a screen at run time: the panel its widgets made for themselves while
    // it was being put together goes, so the copies draw with the screen they join.
    static void ChildPrefab(ContentBuilder content, string path, GameObject go)
    {
        foreach (UIWidgetPanel own in go.GetComponentsInChildren<UIWidgetPanel>())
            Object.DestroyImmediate(own);
        content.Prefab(path, go);
    }

    static GameObject Sprite(GameObject parent, string name, string sprite)
    {
        GameObject go = parent == null ? new GameObject(name) : Child(parent, name);
        go.AddComponent<UISpriteWidget>().spriteName = sprite;
        return go;
    }

    static GameObject Label(GameObject parent, string name)
    {
        GameObject go = parent == null ? new GameObject(name) : Child(parent, name);
        go.AddComponent<UILabelWidget>();
        return go;
    }

    static GameObject Button(GameObject parent, string name)
    {
        GameObject go = Child(parent, name);
        go.AddComponent<UIMessageOnEvent>();
        go.AddComponent<BoxCollider>();
        return go;
    }

    // Before the first scene: the markers' tag.
    public static void AddSettings(ContentBuilder content)
    {
        var tags = new List<string>(content.Settings.tags);
        tags.Add(TapMarker.Tag);
        content.Settings.tags = tags.ToArray();
    }

    // After ScreenContent.Build, which makes the UI atlas, the icon frames and the creature atlases.
    public static void AddObjects(ContentBuilder content)
    {
        BattleLooks.Make(content);
        AddMarker(content);
        GameObject icon = Sprite(null, "CreatureIcon", "");
        BattleLooks.Sprite(icon, "", Vector3.zero, new Vector2(64f, 64f), 2);
        ChildPrefab(content, "Battle/CreatureIcon", icon);
        AddResultPanel(content, icon);
        Texture2D first = AddEffectTextures(content);
        AddFusionPanel(content, icon, first);
    }

    // The fusion effect's ten frames (from deep blue to white) and its final texture (white),
    // generated.
    static Texture2D AddEffectTextures(ContentBuilder content)
    {
        Texture2D first = null;
        for (int i = 0; i <= 10; ++i)
        {
            string name = i < 10 ? FusionEffect.FramePrefix + "frame" + i.ToString("00") : FusionEffect.FinalTexturePath;
            Color colour = i < 10 ? Color.Lerp(new Color(0.1f, 0.2f, 0.8f, 1f), Color.white, i / 10f) : Color.white;
            Texture2D texture = new Texture2D(8, 8);
            texture.name = name.Substring(name.LastIndexOf('/') + 1);
            Color[] pixels = new Color[64];
            for (int p = 0; p < pixels.Length; ++p)
                pixels[p] = colour;
            texture.SetPixels(pixels);
            texture.Apply();
            content.Resource(name, texture);
            if (i == 0)
                first = texture;
        }
        return first;
    }

    static void AddMarker(ContentBuilder content)
    {
        var marker = new GameObject("TapMarker");
        marker.tag = TapMarker.Tag;
        marker.AddComponent<BoxCollider>();
        marker.AddComponent<UIMessageOnEvent>();
        marker.AddComponent<TapMarker>();
        foreach (string name in new[] { TapMarker.FrameChildName, TapMarker.MarkChildName })
        {
            GameObject part = Sprite(marker, name, "");
            // Over the battle page's parts and its enemy.
            part.GetComponent<UISpriteWidget>().depth = name == TapMarker.MarkChildName ? 7 : 6;
            part.GetComponent<UISpriteWidget>().atlas = ScreenContent.UIAtlas;
            part.AddComponent<UISpriteFrameAnimation>();
        }
        ChildPrefab(content, BattleResources.MarkerPrefab, marker);
        MarkerPrefab = marker;
        var grid = new GameObject("TapGrid");
        grid.AddComponent<TapGrid>();
        content.Prefab(BattleResources.GridPrefab, grid);
        GridPrefab = grid;
    }

    static void AddResultPanel(ContentBuilder content, GameObject icon)
    {
        // In front of the result panel: a frame round the window's body, the two level lines and OK.
        var window = new GameObject("LevelUpWindow");
        window.transform.localPosition = new Vector3(0f, 0f, -1f);
        GameObject inner = Child(window, "Window");
        LevelUpPopup popup = inner.AddComponent<LevelUpPopup>();
        BattleLooks.Sprite(Child(inner, "Frame"), "header_final", Vector3.zero, new Vector2(400f, 260f), 10);
        BattleLooks.Sprite(Child(inner, "Body"), "window", Vector3.zero, new Vector2(376f, 236f), 11);
        popup.levelLabelA = Label(inner, "LevelA");
        BattleLooks.Label(popup.levelLabelA, "", new Vector3(0f, 70f, 0f), 12);
        popup.levelLabelB = Label(inner, "LevelB");
        BattleLooks.Label(popup.levelLabelB, "", new Vector3(0f, 20f, 0f), 12);
        popup.okButton = Button(inner, "OK");
        BattleLooks.Sprite(popup.okButton, "button", new Vector3(0f, -70f, 0f), new Vector2(160f, 60f), 12);
        GameFont.Caption(popup.okButton, "OK", 13);
        ChildPrefab(content, "Battle/LevelUpWindow", window);

        var go = new GameObject("ResultPanel");
        go.AddComponent<UIWidgetPanel>();
        ResultPanel panel = go.AddComponent<ResultPanel>();
        BattleLooks.Sprite(Child(go, "Plate"), "window", Vector3.zero, new Vector2(560f, 640f), 0);
        panel.headerSprite = Sprite(go, "Header", "header");
        BattleLooks.Sprite(panel.headerSprite, "header", new Vector3(0f, 280f, 0f), new Vector2(560f, 80f), 1);
        panel.victoryPanelA = Child(go, "VictoryA");
        panel.victoryPanelB = Child(go, "VictoryB");
        panel.victoryPanelA.SetActive(false);
        panel.victoryPanelB.SetActive(false);
        panel.gauge = Sprite(panel.victoryPanelA, "Gauge", "gauge");
        BattleLooks.Sprite(panel.gauge, "gauge", new Vector3(0f, 150f, 0f), new Vector2(400f, 24f), 2);
        panel.experienceLabel = Label(panel.victoryPanelA, "Experience");
        BattleLooks.Label(panel.experienceLabel, "", new Vector3(0f, 90f, 0f), 3);
        panel.titleLabel = Label(panel.victoryPanelA, "Title");
        BattleLooks.Label(panel.titleLabel, "", new Vector3(0f, 210f, 0f), 3);
        panel.toNextLabel = Label(panel.victoryPanelA, "ToNext");
        BattleLooks.Label(panel.toNextLabel, "", new Vector3(0f, 40f, 0f), 3);
        panel.dropIconParent = Child(panel.victoryPanelB, "Drops");
        panel.dropIconParent.transform.localPosition = new Vector3(-200f, -100f, 0f);
        panel.noDropObject = Label(panel.victoryPanelB, "NoDrop");
        BattleLooks.Label(panel.noDropObject, "no drop", new Vector3(0f, -60f, 0f), 3);
        panel.departureIconParent = Child(panel.victoryPanelB, "Departures");
        panel.departureIconParent.transform.localPosition = new Vector3(-200f, -160f, 0f);
        panel.noDepartureObject = Label(panel.victoryPanelB, "NoDeparture");
        BattleLooks.Label(panel.noDepartureObject, "no departure", new Vector3(0f, -160f, 0f), 3);
        panel.nextButton = Button(go, "Next");
        BattleLooks.Sprite(panel.nextButton, "button", new Vector3(0f, -260f, 0f), new Vector2(200f, 60f), 1);
        GameFont.Caption(panel.nextButton, "Next", 3);
        panel.defeatPanel = Child(go, "Defeat");
        panel.defeatPanel.SetActive(false);
        panel.defeatDepartureIconParent = Child(panel.defeatPanel, "Departures");
        panel.noDefeatDepartureObject = Label(panel.defeatPanel, "NoDeparture");
        panel.defeatBackButton = Button(panel.defeatPanel, "Back");
        panel.defeatRetryButton = Button(panel.defeatPanel, "Retry");
        panel.debugLabel = Label(go, "Debug");
        BattleLooks.Label(panel.debugLabel, "", new Vector3(0f, -300f, 0f), 3);
        panel.iconPrefab = icon;
        panel.levelUpPrefab = window;
        content.Prefab(BattleResources.ResultPrefab, go);
        ResultPrefab = go;
    }

    static void AddFusionPanel(ContentBuilder content, GameObject icon, Texture2D firstFrame)
    {
        GameObject card = Sprite(null, "FusionCard", "");
        card.transform.localScale = new Vector3(320f, 320f, 1f);
        ChildPrefab(content, "Battle/FusionCard", card);
        var list = new GameObject("FusionList");
        list.AddComponent<UIScrollArea>();
        GameObject rows = Child(list, "Rows");
        rows.transform.localPosition = new Vector3(0f, 300f, 0f);
        UIGridLayout grid = rows.AddComponent<UIGridLayout>();
        grid.axis = UIGridLayout.GridAxis.Vertical;
        grid.rowHeight = 120f;
        Child(rows, "SampleRow");
        content.Prefab("Battle/FusionList", list);
        var row = new GameObject("FusionRow");
        row.AddComponent<UIMessageOnEvent>().messageName = FusionListPanel.RowMessage;
        row.AddComponent<BoxCollider>().size = new Vector3(520f, 100f, 0f);
        // The name label first: the panel writes the first label below the row.
        GameFont.OneLine(BattleLooks.Label(Label(row, "Name"), "", new Vector3(-10f, 24f, 0f), 3), 300);
        BattleLooks.Sprite(Sprite(row, "Plate", "row"), "row", Vector3.zero, new Vector2(520f, 100f), 1);
        BattleLooks.Label(Label(row, FusionListPanel.NumberLabelName), "", new Vector3(200f, 24f, 0f), 3);
        Child(row, FusionListPanel.IconHolderName).transform.localPosition = new Vector3(-200f, -18f, 0f);
        ChildPrefab(content, "Battle/FusionRow", row);
        GameObject overlay = Sprite(null, "FusionOverlay", "overlay");
        ChildPrefab(content, "Battle/FusionOverlay", overlay);
        GameObject flash = Sprite(null, "FusionFlash", "flash");
        ChildPrefab(content, "Battle/FusionFlash", flash);

        var go = new GameObject("FusionPanel");
        go.AddComponent<UIWidgetPanel>();
        // The cover first, so it is behind the rest.
        GameObject cover = Sprite(go, "Cover", "");
        cover.AddComponent<ScreenCover>();
        FusionListPanel panel = go.AddComponent<FusionListPanel>();
        panel.messageTarget = cover;
        panel.listRoot = Child(go, "List");
        GameObject background = Sprite(panel.listRoot, FusionListPanel.BackgroundChildName, FusionListPanel.ListBackgroundSprite);
        BattleLooks.Sprite(background, FusionListPanel.ListBackgroundSprite, Vector3.zero, new Vector2(560f, 800f), 0);
        panel.closeButton = Button(panel.listRoot, "Close");
        BattleLooks.Sprite(panel.closeButton, "button", new Vector3(0f, -340f, 0f), new Vector2(160f, 56f), 1);
        GameFont.Caption(panel.closeButton, "Close", 2);
        panel.cardArea = Child(go, "Cards");
        panel.detailPanel = Child(go, "Detail");
        panel.detailPanel.SetActive(false);
        UIScaleTween pulse = panel.detailPanel.AddComponent<UIScaleTween>();
        pulse.durationSeconds = 0.2f;
        pulse.startValue = new Vector3(0.9f, 0.9f, 1f);
        MotionTweenEvent fill = panel.detailPanel.AddComponent<MotionTweenEvent>();
        fill.eventName = FusionListPanel.FillEventName;
        fill.playOnStart = false;
        fill.tweenType = MotionTweenEvent.TweenType.SizePlus;
        fill.Parameters["extent"] = new Vector3(0.05f, 0.05f, 0f);
        fill.Parameters["duration"] = 0.1f;
        fill.StoreParameters();
        panel.leftGauge = Sprite(panel.detailPanel, "LeftGauge", "gauge");
        panel.rightGauge = Sprite(panel.detailPanel, "RightGauge", "gauge");
        GameObject touch = Child(panel.detailPanel, "TouchArea");
        touch.AddComponent<BoxCollider>().size = new Vector3(640f, 960f, 0f);
        foreach (var pair in new[] {
            new { trigger = UIMessageOnEvent.UIMessageTrigger.PressDown, name = "OnSwipeStart" },
            new { trigger = UIMessageOnEvent.UIMessageTrigger.PressUp, name = "OnSwipeEnd" } })
        {
            UIMessageOnEvent message = touch.AddComponent<UIMessageOnEvent>();
            message.messageTarget = go;
            message.messageName = pair.name;
            message.trigger = pair.trigger;
        }
        panel.dimmer = Sprite(go, "Dimmer", "");
        panel.effectObject = Child(go, "Effect");
        // The flip-book's widget needs a texture to make the material whose texture the frames
        // replace: without one its material stays null.
        UITextureWidget flipBook = panel.effectObject.AddComponent<UITextureWidget>();
        flipBook.shader = ScreenContent.UIShader;
        flipBook.mainTexture = firstFrame;
        panel.effectObject.AddComponent<FusionEffect>();
        panel.cardPrefab = card;
        panel.listPrefab = list;
        panel.rowPrefab = row;
        panel.overlayPrefab = overlay;
        panel.iconPrefab = icon;
        panel.flashObject = flash;
        content.Prefab(BattleResources.FusionPrefab, go);
        FusionPrefab = go;
    }
}
