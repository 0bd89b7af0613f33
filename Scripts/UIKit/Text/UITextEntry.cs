using KestoEngine;

// A text field over a label: while focused it takes typed text (the on-screen keyboard on
// phones, the composition path elsewhere), shows a cursor mark, reports every change and
// submits the text on Done or Return.
public class UITextEntry : MonoBehaviour
{
    public const string DefaultCursorMark = "|";
    public const string LineBreakText = "\n";
    public const string OnUiInputChanged = UIEventNames.InputChanged;
    public const string OnUiSubmit = UIEventNames.Submit;

    public delegate char CharFilter(string currentText, char c);
    public delegate void SubmitCallback(string text);

    public UILabelWidget label;
    public string cursorMark = DefaultCursorMark;
    public CharFilter charFilter;
    public Object furtherReference;
    public GameObject eventReceiver;
    public string submitFunctionName = OnUiSubmit;
    public SubmitCallback submitCallback;
    [SerializeField] string mText = "";
    [SerializeField] string mDefaultText = "";
    TouchScreenKeyboard mKeyboard;
    public int maxLength = 0;
    public int keyboardType = 0;
    public bool isPassword = false;
    public bool autocorrect = false;
    public bool useLabelTextAtStart = false;
    public Color activeColor = Color.white;
    Color mDefaultColor = Color.white;
    UIWidget.PivotPoint mSavedPivot = UIWidget.PivotPoint.Left;
    float mSavedX = 0f;
    bool mNeedsInit = true;

    // The entry whose submit callback and message run.
    public static UITextEntry current;

    static bool OnScreenKeyboardPlatform
    {
        get
        {
            int p = UIWidgetPanel.platform;
            return p == 8 || p == 11;
        }
    }

    public virtual string text
    {
        get
        {
            if (mNeedsInit)
                Init();
            return mText;
        }
        set
        {
            if (mNeedsInit)
                Init();
            mText = value;
            if (mKeyboard != null)
                mKeyboard.text = text;
            if (label != null)
            {
                if (string.IsNullOrEmpty(value))
                    value = mDefaultText;
                label.parseMarkup = false;
                bool isFocused = focused;
                label.text = isFocused ? value + cursorMark : value;
                label.revealLastChar = isFocused;
                label.color = !isFocused && value == mDefaultText ? mDefaultColor : activeColor;
            }
        }
    }

    public bool focused
    {
        get { return UICamera.focusedObject == gameObject; }
        set
        {
            if (!value && UICamera.focusedObject == gameObject)
                UICamera.focusedObject = null;
            else if (value)
                UICamera.focusedObject = gameObject;
        }
    }

    public string defaultText
    {
        get { return mDefaultText; }
        set
        {
            if (label != null && label.text == mDefaultText)
                label.text = value;
            mDefaultText = value;
        }
    }

    public Color defaultColor { get { return mDefaultColor; } set { mDefaultColor = value; } }

    public TouchScreenKeyboard keyboard { get { return mKeyboard; } }

    protected void Init()
    {
        mNeedsInit = false;
        if (label == null)
            label = GetComponentInChildren<UILabelWidget>();
        if (label == null)
        {
            enabled = false;
            return;
        }
        if (useLabelTextAtStart)
            mText = label.text;
        mDefaultText = label.text;
        mDefaultColor = label.color;
        label.parseMarkup = false;
        label.masked = isPassword;
        mSavedPivot = label.pivot;
        mSavedX = label.transform.localPosition.x;
    }

    void OnEnable()
    {
        if (UICamera.HasHighlight(gameObject))
            OnUiSelect(true);
    }

    void OnDisable()
    {
        if (UICamera.HasHighlight(gameObject))
            OnUiSelect(false);
    }

    void OnUiSelect(bool selected)
    {
        if (mNeedsInit)
            Init();
        if (label == null || !enabled || !UITools.IsActive(gameObject))
            return;
        if (selected)
        {
            mText = useLabelTextAtStart || label.text != mDefaultText ? label.text : "";
            label.color = activeColor;
            if (isPassword)
                label.masked = true;
            if (!OnScreenKeyboardPlatform)
            {
                Input.imeCompositionMode = IMECompositionMode.On;
                Camera cam = UICamera.activeCamera;
                if (cam != null)
                {
                    Vector2 offset = UIWidget.PivotShift(label);
                    Vector2 size = label.quadScale;
                    Vector3 world = label.transform.TransformPoint(new Vector3(offset.x, offset.y + size.y, 0f));
                    Vector3 screen = cam.WorldToScreenPoint(world);
                    Input.compositionCursorPos = new Vector2(screen.x, screen.y);
                }
            }
            else if (isPassword)
                mKeyboard = TouchScreenKeyboard.Open(mText, KeyboardType.Default, false, false, true);
            else
                mKeyboard = TouchScreenKeyboard.Open(mText, (KeyboardType)keyboardType, autocorrect);
            UpdateLabel();
        }
        else
        {
            if (mKeyboard != null)
                mKeyboard.active = false;
            if (string.IsNullOrEmpty(mText))
            {
                label.text = mDefaultText;
                label.color = mDefaultColor;
                if (isPassword)
                    label.masked = false;
            }
            else
                label.text = mText;
            label.revealLastChar = false;
            Input.imeCompositionMode = IMECompositionMode.Off;
            RestoreLabel();
        }
    }

    internal void Update()
    {
        if (mKeyboard == null)
            return;
        string k = mKeyboard.text;
        if (k != null && k != mText)
        {
            var sb = new System.Text.StringBuilder(k.Length);
            for (int i = 0; i < k.Length; ++i)
            {
                char c = k[i];
                if (charFilter != null)
                    c = charFilter(sb.ToString(), c);
                if (c != 0)
                    sb.Append(c);
            }
            string result = sb.ToString();
            if (maxLength > 0 && result.Length > maxLength)
                result = result.Substring(0, maxLength);
            mText = result;
            if (result != k)
                mKeyboard.text = result;
            UpdateLabel();
            SendMessage(OnUiInputChanged, this, SendMessageOptions.DontRequireReceiver);
        }
        if (mKeyboard.done)
        {
            mKeyboard = null;
            Submit();
        }
    }

    void OnUiText(string input)
    {
        if (mNeedsInit)
            Init();
        if (!focused || !enabled || !UITools.IsActive(gameObject) || OnScreenKeyboardPlatform)
            return;
        Append(input);
    }

    void Append(string input)
    {
        for (int i = 0; i < input.Length; ++i)
        {
            char c = input[i];
            if (c == '\b')
            {
                if (mText.Length > 0)
                {
                    mText = mText.Substring(0, mText.Length - 1);
                    SendMessage(OnUiInputChanged, this, SendMessageOptions.DontRequireReceiver);
                }
            }
            else if (c == '\r' || c == '\n')
            {
                UICamera ec = UICamera.activeEventCamera;
                bool returnConfirms = ec != null && (ec.confirmKey == KeyCode.Return || ec.confirmKeyAlt == KeyCode.Return);
                bool control = Input.GetKey(KeyCode.RightControl) || Input.GetKey(KeyCode.LeftControl);
                if (returnConfirms && !(label.lineLimit != 1 && control))
                {
                    Submit();
                    return;
                }
                if (charFilter != null)
                    c = charFilter(mText, c);
                if (c == 0)
                    continue;
                if (c == '\r' || c == '\n')
                {
                    if (label.lineLimit != 1)
                        mText += LineBreakText;
                }
                else
                    mText += c;
                SendMessage(OnUiInputChanged, this, SendMessageOptions.DontRequireReceiver);
            }
            else if (c >= ' ')
            {
                if (charFilter != null)
                    c = charFilter(mText, c);
                if (c != 0)
                {
                    mText += c;
                    SendMessage(OnUiInputChanged, this, SendMessageOptions.DontRequireReceiver);
                }
            }
        }
        UpdateLabel();
    }

    protected void Submit()
    {
        current = this;
        if (submitCallback != null)
            submitCallback(mText);
        if (eventReceiver == null)
            eventReceiver = gameObject;
        eventReceiver.SendMessage(submitFunctionName, mText, SendMessageOptions.DontRequireReceiver);
        current = null;
        focused = false;
    }

    protected void UpdateLabel()
    {
        if (mNeedsInit)
            Init();
        if (label == null)
            return;
        if (maxLength > 0 && mText.Length > maxLength)
            mText = mText.Substring(0, maxLength);
        if (label.textFont == null)
            return;
        bool isFocused = focused;
        string display;
        if (isPassword && isFocused)
        {
            var sb = new System.Text.StringBuilder();
            for (int i = 0; i < mText.Length; ++i)
                sb.Append(UILabelWidget.PasswordMaskText);
            display = sb.ToString() + Input.compositionString + cursorMark;
        }
        else
            display = isFocused ? mText + Input.compositionString + cursorMark : mText;
        label.parseMarkup = false;
        if (!label.fitByScaling)
        {
            float w = label.wrapWidth / label.transform.localScale.x;
            if (label.lineLimit == 1)
            {
                string tail = label.textFont.TailThatFits(display, w, false, UITextFont.SymbolTint.Off);
                if (tail != display)
                {
                    display = tail;
                    Vector3 pos = label.transform.localPosition;
                    pos.x = mSavedX + label.wrapWidth;
                    UIWidget.PivotPoint p = label.pivot;
                    if (p == UIWidget.PivotPoint.Left)
                        label.pivot = UIWidget.PivotPoint.Right;
                    else if (p == UIWidget.PivotPoint.TopLeft)
                        label.pivot = UIWidget.PivotPoint.TopRight;
                    else if (p == UIWidget.PivotPoint.BottomLeft)
                        label.pivot = UIWidget.PivotPoint.BottomRight;
                    label.transform.localPosition = pos;
                }
                else
                    RestoreLabel();
            }
            else
                display = label.textFont.WrapToWidth(display, w, 0, false, UITextFont.SymbolTint.Off);
        }
        label.text = display;
        label.revealLastChar = isFocused;
    }

    void RestoreLabel()
    {
        if (label == null)
            return;
        label.pivot = mSavedPivot;
        Vector3 pos = label.transform.localPosition;
        pos.x = mSavedX;
        label.transform.localPosition = pos;
    }
}
