using KestoEngine;

// A two-state control, or a radio button when several name the same group root. A click flips
// it; the check mark fades, an optional animation plays, and the new state is announced through
// the delegate and a message while `current` names the switch.
public class UIToggleSwitch : MonoBehaviour
{
    public const string DefaultNotifyMessage = UIEventNames.ToggleChanged;
    const float CheckMarkFade = 0.15f;

    public static UIToggleSwitch current;

    public UIWidget checkMark;
    public Animation markAnimation;
    public Transform radioGroupRoot;
    public GameObject notifyReceiver;
    public string notifyMessage = DefaultNotifyMessage;
    public ToggleChanged stateChanged;
    Transform ownTransform;
    public bool instantTransition;
    public bool startsOn = true;
    public bool allowNone;
    public bool groupWithParent;
    bool isOnState = true;
    bool started;

    internal static void ResetState() { current = null; }

    public bool isOn
    {
        get { return isOnState; }
        set
        {
            if (radioGroupRoot == null || value || allowNone || !started)
                ApplyState(value);
        }
    }

    void Awake()
    {
        ownTransform = transform;
        if (checkMark != null)
            checkMark.alpha = startsOn ? 1f : 0f;
        if (groupWithParent)
        {
            groupWithParent = false;
            if (radioGroupRoot == null)
                radioGroupRoot = ownTransform.parent;
        }
    }

    void Start()
    {
        if (notifyReceiver == null)
            notifyReceiver = gameObject;
        isOnState = !startsOn;
        started = true;
        ApplyState(startsOn);
    }

    void OnUiClick()
    {
        if (enabled)
            isOn = !isOn;
    }

    void ApplyState(bool state)
    {
        if (!started)
        {
            isOnState = state;
            startsOn = state;
            if (checkMark != null)
                checkMark.alpha = state ? 1f : 0f;
            return;
        }
        if (isOnState == state)
            return;
        if (radioGroupRoot != null && state)
        {
            UIToggleSwitch[] group = radioGroupRoot.GetComponentsInChildren<UIToggleSwitch>(true);
            for (int i = 0; i < group.Length; ++i)
            {
                UIToggleSwitch other = group[i];
                if (other != this && other.radioGroupRoot == radioGroupRoot)
                    other.ApplyState(false);
            }
        }
        isOnState = state;
        if (checkMark != null)
        {
            if (instantTransition)
                checkMark.alpha = state ? 1f : 0f;
            else
                UIAlphaTween.StartOn(checkMark.gameObject, CheckMarkFade, state ? 1f : 0f);
        }
        UIToggleSwitch previous = current;
        current = this;
        try
        {
            if (stateChanged != null)
                stateChanged(isOnState);
            if (notifyReceiver != null && !string.IsNullOrEmpty(notifyMessage))
                notifyReceiver.SendMessage(notifyMessage, isOnState, SendMessageOptions.DontRequireReceiver);
        }
        finally
        {
            current = previous;
        }
        if (markAnimation != null)
            ActiveAnimation.Play(markAnimation, state ? PlayDirection.Forward : PlayDirection.Backward);
    }
}
