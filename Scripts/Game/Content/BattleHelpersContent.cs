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

    public static void Add(ContentBuilder content)
    {
        AddMarker(content);
        GameObject icon = Sprite(null, "CreatureIcon", "");
        icon.transform.localScale = new Vector3(64f, 64f, 1f);
        content.Prefab("Battle/CreatureIcon", icon);
        AddResultPanel(content, icon);
        AddFusionPanel(content, icon);
        AddEffectTextures(content);
    }

    // The fusion effect's ten frames (from deep blue to white) and its final texture (white),
    // generated.
    static void AddEffectTextures(ContentBuilder content)
    {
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
        }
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
        content.Prefab(BattleResources.MarkerPrefab, marker);
        MarkerPrefab = marker;
        var grid = new GameObject("TapGrid");
        grid.AddComponent<TapGrid>();
        content.Prefab(BattleResources.GridPrefab, grid);
        GridPrefab = grid;
    }

    static void AddResultPanel(ContentBuilder content, GameObject icon)
    {
        var window = new GameObject("LevelUpWindow");
        GameObject inner = Sprite(window, "Window", "window");
        LevelUpPopup popup = inner.AddComponent<LevelUpPopup>();
        popup.levelLabelA = Label(inner, "LevelA");
        popup.levelLabelB = Label(inner, "LevelB");
        popup.okButton = Button(inner, "OK");
        content.Prefab("Battle/LevelUpWindow", window);

        var go = new GameObject("ResultPanel");
        ResultPanel panel = go.AddComponent<ResultPanel>();
        panel.headerSprite = Sprite(go, "Header", "header");
        panel.victoryPanelA = Child(go, "VictoryA");
        panel.victoryPanelB = Child(go, "VictoryB");
        panel.victoryPanelA.SetActive(false);
        panel.victoryPanelB.SetActive(false);
        panel.gauge = Sprite(panel.victoryPanelA, "Gauge", "gauge");
        panel.gauge.transform.localScale = new Vector3(400f, 24f, 1f);
        panel.experienceLabel = Label(panel.victoryPanelA, "Experience");
        panel.titleLabel = Label(panel.victoryPanelA, "Title");
        panel.toNextLabel = Label(panel.victoryPanelA, "ToNext");
        panel.dropIconParent = Child(panel.victoryPanelB, "Drops");
        panel.noDropObject = Label(panel.victoryPanelB, "NoDrop");
        panel.departureIconParent = Child(panel.victoryPanelB, "Departures");
        panel.noDepartureObject = Label(panel.victoryPanelB, "NoDeparture");
        panel.nextButton = Button(go, "Next");
        panel.defeatPanel = Child(go, "Defeat");
        panel.defeatPanel.SetActive(false);
        panel.defeatDepartureIconParent = Child(panel.defeatPanel, "Departures");
        panel.noDefeatDepartureObject = Label(panel.defeatPanel, "NoDeparture");
        panel.defeatBackButton = Button(panel.defeatPanel, "Back");
        panel.defeatRetryButton = Button(panel.defeatPanel, "Retry");
        panel.debugLabel = Label(go, "Debug");
        panel.iconPrefab = icon;
        panel.levelUpPrefab = window;
        content.Prefab(BattleResources.ResultPrefab, go);
        ResultPrefab = go;
    }

    static void AddFusionPanel(ContentBuilder content, GameObject icon)
    {
        GameObject card = Sprite(null, "FusionCard", "");
        card.transform.localScale = new Vector3(320f, 320f, 1f);
        content.Prefab("Battle/FusionCard", card);
        var list = new GameObject("FusionList");
        list.AddComponent<UIScrollArea>();
        GameObject rows = Child(list, "Rows");
        UIGridLayout grid = rows.AddComponent<UIGridLayout>();
        grid.axis = UIGridLayout.GridAxis.Vertical;
        grid.rowHeight = 120f;
        Child(rows, "SampleRow");
        content.Prefab("Battle/FusionList", list);
        GameObject row = Label(null, "FusionRow");
        row.AddComponent<UIMessageOnEvent>().messageName = FusionListPanel.RowMessage;
        row.AddComponent<BoxCollider>();
        Sprite(row, "Plate", "row");
        Label(row, FusionListPanel.NumberLabelName);
        Child(row, FusionListPanel.IconHolderName);
        content.Prefab("Battle/FusionRow", row);
        GameObject overlay = Sprite(null, "FusionOverlay", "overlay");
        content.Prefab("Battle/FusionOverlay", overlay);
        GameObject flash = Sprite(null, "FusionFlash", "flash");
        content.Prefab("Battle/FusionFlash", flash);

        var go = new GameObject("FusionPanel");
        // The cover first, so it is behind the rest.
        GameObject cover = Sprite(go, "Cover", "");
        cover.AddComponent<ScreenCover>();
        FusionListPanel panel = go.AddComponent<FusionListPanel>();
        panel.messageTarget = cover;
        panel.listRoot = Child(go, "List");
        GameObject background = Sprite(panel.listRoot, FusionListPanel.BackgroundChildName, FusionListPanel.ListBackgroundSprite);
        background.transform.localScale = new Vector3(560f, 800f, 1f);
        panel.closeButton = Button(panel.listRoot, "Close");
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
        panel.effectObject.AddComponent<UITextureWidget>();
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
