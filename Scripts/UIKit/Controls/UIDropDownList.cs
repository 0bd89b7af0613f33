using System;
using System.Collections.Generic;
using KestoEngine;

// A button that shows its selection in a label and, when clicked, opens a list of its entries
// beside itself. The list is built at each opening and destroyed at each closing; entries may
// be translated by the text catalog, and the list fades and slides in and out.
public class UIDropDownList : MonoBehaviour
{
    public enum ListPlacement
    {
        Auto = 0,
        Above = 1,
        Below = 2,
    }

    public delegate void SelectionChanged(string item);

    const float kAnimationSeconds = 0.15f;
    const float kHighlightMoveSeconds = 0.1f;
    const UITweener.TweenShape kShape = UITweener.TweenShape.Decelerate;

    public static UIDropDownList current;

    public UISpriteAtlas atlas;
    public UITextFont font;
    public UILabelWidget selectionLabel;
    public string backgroundSpriteName;
    public string highlightSpriteName;
    public List<string> items = new List<string>();
    public GameObject notifyTarget;
    public string notifyMessage = UIChoiceConstants.DropDownSelectionMessage;
    public SelectionChanged onSelectionChanged;
    [SerializeField] string selectedItem;
    public ListPlacement openDirection = ListPlacement.Auto;
    public Vector2 padding = new Vector2(4f, 4f);
    public float textScale = 1f;
    public Color textColor = Color.white;
    public Color backgroundColor = Color.white;
    public Color highlightColor = new Color(152f / 255f, 1f, 0.2f, 1f);
    public bool isAnimated = true;
    public bool isLocalized = false;
    public float backgroundTopInset = 0f;

    UIWidgetPanel ownerPanel;
    GameObject listRoot;
    UISpriteWidget listBackground;
    UISpriteWidget listHighlight;
    UILabelWidget highlightedLabel;
    readonly List<UILabelWidget> itemLabels = new List<UILabelWidget>();

    internal static void ResetState() { current = null; }

    public bool isOpen { get { return listRoot != null; } }

    // The open list's entry labels, in item order (empty while closed).
    internal List<UILabelWidget> openLabels { get { return itemLabels; } }
    internal GameObject openList { get { return listRoot; } }
    internal UILabelWidget highlighted { get { return highlightedLabel; } }

    public string selection
    {
        get { return selectedItem; }
        set
        {
            if (string.Equals(value, selectedItem, StringComparison.Ordinal))
                return;
            selectedItem = value;
            if (selectionLabel != null)
                selectionLabel.text = isLocalized ? UITextCatalog.Translate(value) : value;
            current = this;
            try
            {
                if (onSelectionChanged != null)
                    onSelectionChanged(selectedItem);
                if (notifyTarget != null && !string.IsNullOrEmpty(notifyMessage) && Application.isPlaying)
                    notifyTarget.SendMessage(notifyMessage, selectedItem, SendMessageOptions.DontRequireReceiver);
            }
            finally
            {
                current = null;
            }
            if (selectionLabel == null)
                selectedItem = null;
        }
    }

    bool handleEvents
    {
        get
        {
            UIKeyNavigation nav = GetComponent<UIKeyNavigation>();
            return nav == null || !nav.enabled;
        }
        set
        {
            UIKeyNavigation nav = GetComponent<UIKeyNavigation>();
            if (nav != null)
                nav.enabled = !value;
        }
    }

    void Start()
    {
        if (selectionLabel == null)
            return;
        if (string.IsNullOrEmpty(selectedItem))
        {
            if (items.Count > 0)
                selection = items[0];
        }
        else
        {
            string preset = selectedItem;
            selectedItem = null;
            selection = preset;
        }
    }

    void OnLanguageChanged(UITextCatalog catalog)
    {
        if (isLocalized && selectionLabel != null && catalog != null)
            selectionLabel.text = catalog.Lookup(selectedItem);
    }

    void Highlight(UILabelWidget label, bool instant)
    {
        if (listHighlight == null || label == null)
            return;
        UIPositionTween moving = label.GetComponent<UIPositionTween>();
        if (moving != null && moving.enabled)
            return;
        highlightedLabel = label;
        UISpriteAtlas.Sprite hs = listHighlight.ResolveSprite();
        if (hs == null)
            return;
        float ox = hs.innerRect.xMin - hs.outerRect.xMin;
        float oy = hs.innerRect.yMin - hs.outerRect.yMin;
        Vector3 target = label.transform.localPosition + new Vector3(-ox, oy, 1f);
        if (instant || !isAnimated)
        {
            listHighlight.transform.localPosition = target;
        }
        else
        {
            UIPositionTween tween = UIPositionTween.StartOn(listHighlight.gameObject, kHighlightMoveSeconds, target);
            tween.shape = kShape;
        }
    }

    void OnItemHover(GameObject go, bool over)
    {
        if (over)
            Highlight(go.GetComponent<UILabelWidget>(), false);
    }

    void OnItemPress(GameObject go, bool pressed)
    {
        if (pressed)
            Choose(go.GetComponent<UILabelWidget>(), true);
    }

    void Choose(UILabelWidget label, bool instant)
    {
        if (label == null)
            return;
        Highlight(label, instant);
        UIEventCallbacks callbacks = label.GetComponent<UIEventCallbacks>();
        if (callbacks != null)
            selection = callbacks.payload as string;
        UISoundOnEvent[] sounds = GetComponents<UISoundOnEvent>();
        for (int i = 0; i < sounds.Length; ++i)
            if (sounds[i].trigger == UISoundOnEvent.UISoundTrigger.Click)
                UITools.PlayClip(sounds[i].clip, sounds[i].volume, 1f);
    }

    void OnUiKey(KeyCode key)
    {
        if (!enabled || !UITools.IsActive(gameObject) || !handleEvents)
            return;
        int i = itemLabels.IndexOf(highlightedLabel);
        if (key == KeyCode.UpArrow)
        {
            if (i > 0)
                Choose(itemLabels[i - 1], false);
        }
        else if (key == KeyCode.DownArrow)
        {
            if (i + 1 < itemLabels.Count)
                Choose(itemLabels[i + 1], false);
        }
        else if (key == KeyCode.Escape)
        {
            OnUiSelect(false);
        }
    }

    void OnUiSelect(bool selected)
    {
        if (selected || listRoot == null)
            return;
        itemLabels.Clear();
        handleEvents = false;
        if (isAnimated)
        {
            UIWidget[] widgets = listRoot.GetComponentsInChildren<UIWidget>();
            for (int i = 0; i < widgets.Length; ++i)
            {
                Color c = widgets[i].color;
                c.a = 0f;
                UIColorTween.StartOn(widgets[i].gameObject, kAnimationSeconds, c).shape = kShape;
            }
            Collider[] colliders = listRoot.GetComponentsInChildren<Collider>();
            for (int i = 0; i < colliders.Length; ++i)
                colliders[i].enabled = false;
            Destroy(listRoot, kAnimationSeconds);
        }
        else
        {
            Destroy(listRoot);
        }
        listBackground = null;
        listHighlight = null;
        listRoot = null;
    }

    void OnUiClick()
    {
        if (listRoot != null || atlas == null || font == null || items.Count == 0)
        {
            OnUiSelect(false);
            return;
        }
        Open();
    }

    void Open()
    {
        itemLabels.Clear();
        handleEvents = true;
        if (ownerPanel == null)
            ownerPanel = UIWidgetPanel.Find(transform, true);

        Transform ownTransform = transform;
        Transform parent = ownTransform.parent;
        Bounds b = UIMath.WidgetBoundsIn(parent, ownTransform);

        listRoot = new GameObject(UIChoiceConstants.DropDownListObjectName);
        listRoot.layer = gameObject.layer;
        Transform rootTransform = listRoot.transform;
        rootTransform.parent = parent;
        rootTransform.localPosition = b.min;
        rootTransform.localRotation = Quaternion.identity;
        rootTransform.localScale = Vector3.one;

        listBackground = UITools.CreateSpriteWidget(listRoot, atlas, backgroundSpriteName);
        listBackground.pivot = UIWidget.PivotPoint.TopLeft;
        listBackground.depth = UITools.NextFreeDepth(ownerPanel.gameObject);
        listBackground.color = backgroundColor;
        Vector4 insets = listBackground.edgeInsets;
        Vector2 e = new Vector2(insets.x, insets.y);
        backgroundTopInset = e.y;
        listBackground.transform.localPosition = new Vector3(0f, e.y, 0f);

        listHighlight = UITools.CreateSpriteWidget(listRoot, atlas, highlightSpriteName);
        listHighlight.pivot = UIWidget.PivotPoint.TopLeft;
        listHighlight.color = highlightColor;
        UISpriteAtlas.Sprite hs = listHighlight.ResolveSprite();
        if (hs == null)
            return;
        float hy = hs.innerRect.yMin - hs.outerRect.yMin;
        float hx = hs.innerRect.xMin - hs.outerRect.xMin;

        float lineHeight = font.pixelHeight * font.pixelScale * textScale;
        float x = 0f;
        float y = -padding.y;
        UITextCatalog catalog = isLocalized ? UITextCatalog.instance : null;
        List<UILabelWidget> labels = new List<UILabelWidget>();
        for (int i = 0; i < items.Count; ++i)
        {
            string s = items[i];
            UILabelWidget label = UITools.CreateWidget<UILabelWidget>(listRoot);
            label.pivot = UIWidget.PivotPoint.TopLeft;
            label.textFont = font;
            label.text = catalog != null ? catalog.Lookup(s) : s;
            label.color = textColor;
            Transform lt = label.transform;
            lt.localPosition = new Vector3(e.x + padding.x, y, -1f);
            label.SnapToPixels();
            if (textScale != 1f)
                lt.localScale = Vector3.Scale(lt.localScale, new Vector3(textScale, textScale, 1f));
            y -= lineHeight;
            y -= padding.y;
            x = Mathf.Max(x, label.quadScale.x * lineHeight);
            UIEventCallbacks callbacks = UIEventCallbacks.For(label.gameObject);
            callbacks.onHoverChanged = OnItemHover;
            callbacks.onPressChanged = OnItemPress;
            callbacks.payload = s;
            if (string.Equals(s, selectedItem, StringComparison.Ordinal))
                Highlight(label, true);
            itemLabels.Add(label);
            labels.Add(label);
        }

        x = Mathf.Max(x, b.size.x - (e.x + padding.x) * 2f);
        for (int i = 0; i < labels.Count; ++i)
        {
            BoxCollider box = UITools.FitBoxCollider(labels[i].gameObject);
            if (box == null)
                continue;
            Vector3 center = box.center;
            box.center = new Vector3((x * 0.5f) / lineHeight, -0.5f, center.z);
            box.size = new Vector3(x / lineHeight, (lineHeight + padding.y) / lineHeight, 1f);
        }
        x += (e.x + padding.x) * 2f;
        y -= e.y;

        listBackground.transform.localScale = new Vector3(x, -y + e.y, 1f);
        listHighlight.transform.localScale = new Vector3(x - (e.x + padding.x) * 2f + hx * 2f, lineHeight + hy * 2f, 1f);

        bool placeAbove = openDirection == ListPlacement.Above;
        if (openDirection == ListPlacement.Auto)
        {
            UICamera ec = UICamera.EventCameraForLayer(gameObject.layer);
            if (ec != null && ec.attachedCamera != null)
                placeAbove = ec.attachedCamera.WorldToViewportPoint(ownTransform.position).y < 0.5f;
        }

        if (isAnimated)
        {
            float bottom = y + lineHeight;
            AnimateIn(listHighlight, placeAbove, bottom);
            for (int i = 0; i < labels.Count; ++i)
                AnimateIn(labels[i], placeAbove, bottom);
            FadeIn(listBackground);
            Grow(listBackground, placeAbove);
        }

        if (placeAbove)
            rootTransform.localPosition = new Vector3(b.min.x, b.max.y - y - e.y, b.min.z);
    }

    static void FadeIn(UIWidget w)
    {
        Color c = w.color;
        w.alpha = 0f;
        UIColorTween.StartOn(w.gameObject, kAnimationSeconds, c).shape = kShape;
    }

    static void AnimateIn(UIWidget w, bool placeAbove, float bottom)
    {
        FadeIn(w);
        Transform t = w.transform;
        Vector3 target = t.localPosition;
        t.localPosition = new Vector3(target.x, placeAbove ? bottom : 0f, target.z);
        UIPositionTween.StartOn(w.gameObject, kAnimationSeconds, target).shape = kShape;
    }

    void Grow(UIWidget w, bool placeAbove)
    {
        Transform t = w.transform;
        Vector3 s = t.localScale;
        float minimum = font.pixelHeight * textScale + backgroundTopInset * 2f;
        t.localScale = new Vector3(s.x, minimum, s.z);
        UIScaleTween.StartOn(w.gameObject, kAnimationSeconds, s).shape = kShape;
        if (placeAbove)
        {
            Vector3 p = t.localPosition;
            t.localPosition = new Vector3(p.x, p.y - s.y + minimum, p.z);
            UIPositionTween.StartOn(w.gameObject, kAnimationSeconds, p).shape = kShape;
        }
    }
}
