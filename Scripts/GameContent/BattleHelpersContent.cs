using System.Collections.Generic;
using KestoEngine;

// The battle page's helper prefabs: the tap marker and its grid, the result panel with its
// level-up window, the fusion panel with its card, list, row, overlay, icon and flash.
public static class BattleHelpersContent
{
    // The prefabs the battle page refers to.
    public static GameObject MarkerPrefab, GridPrefab, ResultPrefab, FusionPrefab;

    // The result's header after a lost and a won battle.
    public const string DefeatTitle = "Defeat";
    public const string VictoryTitle = "Victory";

    // A child at its parent's origin (attaching keeps the world place, which is the origin).
    static GameObject Child(GameObject parent, string name)
    {
        var go = new GameObject(name);
        go.transform.parent = parent.transform;
        go.transform.localPosition = Vector3.zero;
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

    // The same, the prefab's root a layer of its own at depth z.
    static void LayerPrefab(ContentBuilder content, string path, GameObject go, float z)
    {
        foreach (UIWidgetPanel own in go.GetComponentsInChildren<UIWidgetPanel>())
            Object.DestroyImmediate(own);
        PageBuilder.Layer(go, z);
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

    // The fusion effect's ten frames (a swell between two close blues and back) and its final
    // texture (white), generated.
    static Texture2D AddEffectTextures(ContentBuilder content)
    {
        Texture2D first = null;
        for (int i = 0; i <= 10; ++i)
        {
            string name = i < 10 ? FusionEffect.FramePrefix + "frame" + i.ToString("00") : FusionEffect.FinalTexturePath;
            Color colour = i < 10 ? FusionEffect.FrameColour(i) : Color.white;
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

    // The result panel stands in front of the battle page's parts, glyphs and hit effects; the
    // level-up window (under the UI root) in front of the result panel's glyphs. Both behind
    // the UI root's overlay, so the scene's fades still cover them (PageBuilder's depths).
    const float ResultPanelZ = PageBuilder.ResultPanelZ;
    const float LevelUpZ = PageBuilder.LevelUpZ;

    const float ResultGaugeWidth = 400f, ResultGaugeY = 150f;
    // The result's captions: what its counted figures are; an empty row says so under its caption.
    public const string ExperienceCaption = "Experience gained", ToNextCaption = "To the next level";
    public const string NoDropText = "None", NoDepartureText = "None";

    // The rows' captions, a small pale line above each row.
    public const string DropCaption = "Creatures dropped", DepartureCaption = "Left the reserve";
    const float DropRowY = -100f, DepartureRowY = -185f, RowCaptionRise = 45f;
    static readonly Color RowCaptionColour = new Color(0.7f, 0.75f, 0.9f, 1f);

    static void RowCaption(GameObject parent, string name, string text, float rowY)
    {
        GameObject go = Label(parent, name);
        GameFont.Label(go, text, new Vector3(0f, rowY + RowCaptionRise, 0f), GameFont.Small, 3).color = RowCaptionColour;
    }

    static void AddResultPanel(ContentBuilder content, GameObject icon)
    {
        // A layer in front of the result panel and its labels: a backdrop that dims the page, a
        // frame round the window's body, the two level lines and OK.
        var window = new GameObject("LevelUpWindow");
        GameObject inner = Child(window, "Window");
        LevelUpPopup popup = inner.AddComponent<LevelUpPopup>();
        Sheet(Child(inner, "Backdrop"), new Color(0f, 0f, 0f, 0.6f), 9);
        BattleLooks.Sprite(Child(inner, "Frame"), "header_final", Vector3.zero, new Vector2(400f, 260f), 10);
        BattleLooks.Sprite(Child(inner, "Body"), "window", Vector3.zero, new Vector2(376f, 236f), 11);
        popup.levelLabelA = Label(inner, "LevelA");
        BattleLooks.Label(popup.levelLabelA, "", new Vector3(0f, 70f, 0f), 12);
        popup.levelLabelB = Label(inner, "LevelB");
        BattleLooks.Label(popup.levelLabelB, "", new Vector3(0f, 20f, 0f), 12);
        popup.okButton = Button(inner, "OK");
        BattleLooks.Sprite(popup.okButton, "button", new Vector3(0f, -70f, 0f), new Vector2(160f, 60f), 12);
        GameFont.Caption(popup.okButton, "OK", 13);
        LayerPrefab(content, "Battle/LevelUpWindow", window, LevelUpZ);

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
        // The header's own word, as the defeat's; the level's title stands below it.
        BattleLooks.Label(Label(panel.victoryPanelA, "Heading"), VictoryTitle, new Vector3(0f, 280f, 0f), 3);
        // The experience gauge fills from its left end over a track of its full length (the
        // panel scales its width by the share of the level reached).
        BattleLooks.Sprite(Child(panel.victoryPanelA, "GaugeTrack"), GaugePictures.BarFrameSprite, new Vector3(0f, ResultGaugeY, 0f),
            new Vector2(ResultGaugeWidth + 12f, 34f), 1);
        panel.gauge = Sprite(panel.victoryPanelA, "Gauge", "gauge");
        UISpriteWidget gauge = BattleLooks.Sprite(panel.gauge, "gauge", Vector3.zero, new Vector2(ResultGaugeWidth, 24f), 2);
        // The pivot's setter keeps the drawn place: the left end is placed after it.
        gauge.pivot = UIWidget.PivotPoint.Left;
        panel.gauge.transform.localPosition = new Vector3(-ResultGaugeWidth * 0.5f, ResultGaugeY, 0f);
        // The two figures the panel counts, each after its caption.
        BattleLooks.Label(Label(panel.victoryPanelA, "ExperienceCaption"), ExperienceCaption, new Vector3(-90f, 90f, 0f), 3);
        panel.experienceLabel = Label(panel.victoryPanelA, "Experience");
        BattleLooks.Label(panel.experienceLabel, "", new Vector3(140f, 90f, 0f), 3);
        panel.titleLabel = Label(panel.victoryPanelA, "Title");
        BattleLooks.Label(panel.titleLabel, "", new Vector3(0f, 210f, 0f), 3);
        BattleLooks.Label(Label(panel.victoryPanelA, "ToNextCaption"), ToNextCaption, new Vector3(-90f, 40f, 0f), 3);
        panel.toNextLabel = Label(panel.victoryPanelA, "ToNext");
        BattleLooks.Label(panel.toNextLabel, "", new Vector3(140f, 40f, 0f), 3);
        // The drop and departure rows, each under its caption; a row's "none" line stands in the
        // row itself.
        RowCaption(panel.victoryPanelB, "DropCaption", DropCaption, DropRowY);
        panel.dropIconParent = Child(panel.victoryPanelB, "Drops");
        panel.dropIconParent.transform.localPosition = new Vector3(-200f, DropRowY, 0f);
        panel.noDropObject = Label(panel.victoryPanelB, "NoDrop");
        BattleLooks.Label(panel.noDropObject, NoDropText, new Vector3(0f, DropRowY, 0f), 3);
        RowCaption(panel.victoryPanelB, "DepartureCaption", DepartureCaption, DepartureRowY);
        panel.departureIconParent = Child(panel.victoryPanelB, "Departures");
        panel.departureIconParent.transform.localPosition = new Vector3(-200f, DepartureRowY, 0f);
        panel.noDepartureObject = Label(panel.victoryPanelB, "NoDeparture");
        BattleLooks.Label(panel.noDepartureObject, NoDepartureText, new Vector3(0f, DepartureRowY, 0f), 3);
        panel.nextButton = Button(go, "Next");
        BattleLooks.Sprite(panel.nextButton, "button", new Vector3(0f, -260f, 0f), new Vector2(200f, 60f), 1);
        GameFont.Caption(panel.nextButton, "Next", 3);
        // Shown by a victory once its count is over; a defeat offers its own two buttons instead.
        panel.nextButton.SetActive(false);
        panel.defeatPanel = Child(go, BattleNames.DefeatPanelName);
        panel.defeatPanel.SetActive(false);
        RowCaption(panel.defeatPanel, "DepartureCaption", DepartureCaption, DepartureRowY);
        panel.defeatDepartureIconParent = Child(panel.defeatPanel, "Departures");
        panel.defeatDepartureIconParent.transform.localPosition = new Vector3(-200f, DepartureRowY, 0f);
        panel.noDefeatDepartureObject = Label(panel.defeatPanel, "NoDeparture");
        BattleLooks.Label(panel.noDefeatDepartureObject, NoDepartureText, new Vector3(0f, DepartureRowY, 0f), 3);
        BattleLooks.Label(Label(panel.defeatPanel, "Title"), DefeatTitle, new Vector3(0f, 280f, 0f), 3);
        // The line the battle fills when the party falls.
        BattleLooks.Label(Label(panel.defeatPanel, BattleNames.DefeatLabel), BattleNames.DefeatText, new Vector3(0f, 100f, 0f), 3);
        // The two buttons side by side where the victory's next button stands, in its look.
        panel.defeatBackButton = Button(panel.defeatPanel, "Back");
        BattleLooks.Sprite(panel.defeatBackButton, "button", new Vector3(-120f, -260f, 0f), new Vector2(200f, 60f), 1);
        GameFont.Caption(panel.defeatBackButton, PageBuilder.BackText, 3);
        panel.defeatRetryButton = Button(panel.defeatPanel, "Retry");
        BattleLooks.Sprite(panel.defeatRetryButton, "button", new Vector3(120f, -260f, 0f), new Vector2(200f, 60f), 1);
        GameFont.Caption(panel.defeatRetryButton, BattleNames.MainTextC, 3);
        panel.debugLabel = Label(go, "Debug");
        BattleLooks.Label(panel.debugLabel, "", new Vector3(0f, -300f, 0f), 3);
        panel.iconPrefab = icon;
        panel.levelUpPrefab = window;
        // Placed once its parts are made.
        PageBuilder.Layer(go, ResultPanelZ);
        content.Prefab(BattleResources.ResultPrefab, go);
        ResultPrefab = go;
    }

    // A layer of its own inside a panel (PageBuilder.Layer): its batches sort as one at that z,
    // in front of (more negative) or behind the others whatever their materials.
    static GameObject Layer(GameObject go, float z)
    {
        return PageBuilder.Layer(go, z);
    }

    // The sample's layout, in which the pages are made.
    const float LayoutWidth = 640f, LayoutHeight = 960f;

    // A sprite of one colour (the atlas's white cell tinted) a little beyond the layout.
    static UISpriteWidget Sheet(GameObject go, Color colour, int depth)
    {
        UISpriteWidget sprite = BattleLooks.Sprite(go, ScreenContent.WhiteSprite, Vector3.zero,
            new Vector2(LayoutWidth + 10f, LayoutHeight + 10f), depth);
        sprite.color = colour;
        return sprite;
    }

    // A horizontal gauge that fills from its inner end outwards, over a dark bar of its size.
    static GameObject Gauge(GameObject parent, string name, float x, bool fromRight)
    {
        var place = new Vector3(x, FusionGaugeY, FusionDetailZ);
        BattleLooks.Sprite(Child(parent, name + "Back"), "fusion_gauge_back", place, new Vector2(250f, 44f), 1);
        GameObject gauge = Sprite(parent, name, "fusion_gauge");
        UISpriteWidget bar = BattleLooks.Sprite(gauge, "fusion_gauge", place, new Vector2(240f, 34f), 2);
        bar.type = UISpriteWidget.SpriteType.Filled;
        bar.fillDirection = UISpriteWidget.FillDirection.Horizontal;
        bar.reverseFill = fromRight;
        return gauge;
    }

    // Depths of the fusion panel's layers in its own space, back to front: the cover, the list,
    // the flip-book, the dimmer, the flash and the overlay (both under the panel's parent), the
    // cards, the detail's gauges. The panel stands in front of the battle page's parts, its
    // glyphs and its hit effects, and behind the UI root's overlay (the scene's fades).
    const float FusionPanelZ = PageBuilder.FusionPanelZ;
    const float FusionListZ = -1f, FusionEffectZ = -2f, FusionDimmerZ = -2.5f, FusionFlashZ = -3f, FusionOverlayZ = -3.5f;
    const float FusionCardsZ = -4f, FusionDetailZ = -5f;
    public const float FusionGaugeY = -330f;
    public const string SwipeHintText = "Swipe down to the left, then to the right";
    public const float SwipeHintY = 262f;

    static void AddFusionPanel(ContentBuilder content, GameObject icon, Texture2D firstFrame)
    {
        GameObject card = Sprite(null, "FusionCard", "");
        card.transform.localScale = new Vector3(320f, 320f, 1f);
        // The creature's picture on a card's plate a little larger than it, a quarter unit behind
        // it: the plate's batch (the UI atlas) is drawn before the picture's (a creature atlas),
        // and both in front of the overlay (half a unit behind the cards).
        card.GetComponent<UISpriteWidget>().depth = 2;
        BattleLooks.Sprite(Child(card, "Plate"), RevealPictures.CardSprite, new Vector3(0f, 0f, 0.25f), new Vector2(1.15f, 1.15f), 1);
        // Hidden: the reveal shows each card in its turn.
        card.SetActive(false);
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
        // The icons (other atlases than the plate's) a unit in front of the plate, so that their
        // batches draw after it.
        Child(row, FusionListPanel.IconHolderName).transform.localPosition = new Vector3(-200f, -18f, -1f);
        ChildPrefab(content, "Battle/FusionRow", row);
        // The overlay darkens the flip-book's last white behind the result card; the flash is a
        // pale burst behind the detail's gauges. Both go under the panel's parent, each a layer
        // at its depth in front of the panel's place.
        var overlay = new GameObject("FusionOverlay");
        Sheet(Child(overlay, "Face"), new Color(0.05f, 0.05f, 0.15f, 0.6f), 0);
        LayerPrefab(content, "Battle/FusionOverlay", overlay, FusionPanelZ + FusionOverlayZ);
        var flash = new GameObject("FusionFlash");
        BattleLooks.Sprite(Child(flash, "Face"), RevealPictures.FlashSprite, Vector3.zero,
            new Vector2(4f * RevealPictures.FlashSize, 4f * RevealPictures.FlashSize), 0);
        LayerPrefab(content, "Battle/FusionFlash", flash, FusionPanelZ + FusionFlashZ);

        var go = new GameObject("FusionPanel");
        go.AddComponent<UIWidgetPanel>();
        // The cover first, so it is behind the rest: clear and empty until a message sizes it.
        GameObject cover = Sprite(go, "Cover", "");
        Sheet(cover, new Color(0f, 0f, 0f, 0f), 0).transform.localScale = new Vector3(0f, 0f, 1f);
        cover.AddComponent<ScreenCover>();
        FusionListPanel panel = go.AddComponent<FusionListPanel>();
        panel.messageTarget = cover;
        panel.listRoot = Layer(Child(go, "List"), FusionListZ);
        GameObject background = Sprite(panel.listRoot, FusionListPanel.BackgroundChildName, FusionListPanel.ListBackgroundSprite);
        BattleLooks.Sprite(background, FusionListPanel.ListBackgroundSprite, Vector3.zero, new Vector2(560f, 800f), 0);
        panel.closeButton = Button(panel.listRoot, "Close");
        BattleLooks.Sprite(panel.closeButton, "button", new Vector3(0f, -340f, 0f), new Vector2(160f, 56f), 1);
        GameFont.Caption(panel.closeButton, "Close", 2);
        panel.cardArea = Layer(Child(go, "Cards"), FusionCardsZ);
        // The reveal's tweens and fills set the detail's place to zero: its gauges carry the depth.
        panel.detailPanel = Child(go, "Detail");
        panel.detailPanel.AddComponent<UIWidgetPanel>();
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
        // A swipe to the left fills the left gauge, one to the right the right gauge.
        panel.leftGauge = Gauge(panel.detailPanel, "LeftGauge", -140f, true);
        panel.rightGauge = Gauge(panel.detailPanel, "RightGauge", 140f, false);
        // What the gauges wait for: an arrow over each (the swipe that fills it) and a line above
        // the flash.
        foreach (var arrow in new[] { new { name = "SwipeLeftHint", sprite = RevealPictures.SwipeLeftSprite, x = -140f },
                                      new { name = "SwipeRightHint", sprite = RevealPictures.SwipeRightSprite, x = 140f } })
            BattleLooks.Sprite(Child(panel.detailPanel, arrow.name), arrow.sprite, new Vector3(arrow.x, FusionGaugeY + 72f, FusionDetailZ),
                new Vector2(2f * RevealPictures.ArrowSize, 2f * RevealPictures.ArrowSize), 3);
        BattleLooks.Label(Label(panel.detailPanel, "SwipeHint"), SwipeHintText, new Vector3(0f, SwipeHintY, FusionDetailZ), 3);
        GameObject touch = Child(panel.detailPanel, "TouchArea");
        touch.transform.localPosition = new Vector3(0f, 0f, FusionDetailZ);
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
        // The dimmer tones the flip-book down while the gauges fill.
        panel.dimmer = Sprite(Layer(Child(go, "DimmerLayer"), FusionDimmerZ), "Dimmer", "");
        Sheet(panel.dimmer, new Color(0f, 0f, 0f, 0.45f), 0);
        panel.effectObject = Child(Layer(Child(go, "EffectLayer"), FusionEffectZ), "Effect");
        // At the layout's size from the first frame it shows (its start sets the same size).
        panel.effectObject.transform.localScale = new Vector3(LayoutWidth, LayoutHeight, 1f);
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
        // Placed once its parts are made.
        PageBuilder.Layer(go, FusionPanelZ);
        content.Prefab(BattleResources.FusionPrefab, go);
        FusionPrefab = go;
    }
}
