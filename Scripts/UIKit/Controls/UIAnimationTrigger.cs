using KestoEngine;

// Plays an animation clip through ActiveAnimation when a chosen UI event arrives, backward on
// the opposite event of hover, press and toggle.
public class UIAnimationTrigger : MonoBehaviour
{
    public Animation animationTarget;
    public string clipToPlay;
    public GameObject finishReceiver;
    public string finishMessage;
    public ActiveAnimationFinished finishedCallback;
    public PlayTrigger trigger = PlayTrigger.Click;
    public PlayDirection startDirection = PlayDirection.Forward;
    public bool rewindOnPlay;
    public bool dropSelection;
    public ActivationRule activationRule = ActivationRule.LeaveInactive;
    public DeactivationRule deactivationRule = DeactivationRule.KeepActive;

    bool started;
    bool highlighted;

    void Start() { started = true; }

    void OnEnable()
    {
        if (started && highlighted)
            OnUiHover(UICamera.HasHighlight(gameObject));
    }

    void OnUiHover(bool isOver)
    {
        if (!enabled)
            return;
        if (trigger == PlayTrigger.Hover || (trigger == PlayTrigger.HoverIn && isOver) || (trigger == PlayTrigger.HoverOut && !isOver))
            Play(isOver);
        highlighted = isOver;
    }

    void OnUiPress(bool isDown)
    {
        if (enabled && (trigger == PlayTrigger.Press || (trigger == PlayTrigger.PressDown && isDown) || (trigger == PlayTrigger.PressUp && !isDown)))
            Play(isDown);
    }

    void OnUiClick()
    {
        if (enabled && trigger == PlayTrigger.Click)
            Play(true);
    }

    void OnUiDoubleClick()
    {
        if (enabled && trigger == PlayTrigger.DoubleClick)
            Play(true);
    }

    void OnUiSelect(bool selected)
    {
        if (enabled && (trigger == PlayTrigger.Select || (trigger == PlayTrigger.SelectOn && selected) || (trigger == PlayTrigger.SelectOff && !selected)))
            Play(true);
    }

    void OnToggleChanged(bool isOn)
    {
        if (enabled && (trigger == PlayTrigger.Toggled || (trigger == PlayTrigger.ToggleOn && isOn) || (trigger == PlayTrigger.ToggleOff && !isOn)))
            Play(isOn);
    }

    void Play(bool forward)
    {
        if (animationTarget == null)
        {
            animationTarget = GetComponent<Animation>();
            if (animationTarget == null)
                return;
        }
        if (dropSelection && UICamera.focusedObject == gameObject)
            UICamera.focusedObject = null;
        PlayDirection direction = forward ? startDirection : (PlayDirection)(-(int)startDirection);
        ActiveAnimation playback = ActiveAnimation.Play(animationTarget, clipToPlay, direction, activationRule, deactivationRule);
        if (playback == null)
            return;
        if (rewindOnPlay)
            playback.Reset();
        playback.finishedCallback = finishedCallback;
        if (finishReceiver != null && !string.IsNullOrEmpty(finishMessage))
        {
            playback.finishReceiver = finishReceiver;
            playback.finishMessage = finishMessage;
        }
        else
            playback.finishReceiver = null;
    }
}
