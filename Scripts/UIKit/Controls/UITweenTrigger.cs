using KestoEngine;

// Plays the tweens of one group on a target when a chosen UI event arrives, backward on the
// opposite event of hover, press and toggle; can deactivate the target once they all ended.
public class UITweenTrigger : MonoBehaviour
{
    public GameObject tweenHolder;
    public GameObject finishReceiver;
    public string finishMessage;
    public UITweener.FinishedHandler finishedCallback;
    UITweener[] tweens;
    public int drivenGroup;
    public PlayTrigger trigger = PlayTrigger.Click;
    public PlayDirection startDirection = PlayDirection.Forward;
    public bool rewindOnPlay;
    public ActivationRule activationRule = ActivationRule.LeaveInactive;
    public DeactivationRule deactivationRule = DeactivationRule.KeepActive;
    public bool withChildren;

    bool started;
    bool highlighted;

    void Start()
    {
        started = true;
        if (tweenHolder == null)
            tweenHolder = gameObject;
    }

    void OnEnable()
    {
        if (started && highlighted)
            OnUiHover(UICamera.HasHighlight(gameObject));
    }

    void Update()
    {
        if (deactivationRule == DeactivationRule.KeepActive || tweens == null)
            return;
        bool finished = true;
        bool rightDirection = true;
        for (int i = 0; i < tweens.Length; ++i)
        {
            UITweener tween = tweens[i];
            if (tween == null || tween.groupId != drivenGroup)
                continue;
            if (tween.enabled)
            {
                finished = false;
                break;
            }
            if ((int)tween.playDirection != (int)deactivationRule)
                rightDirection = false;
        }
        if (!finished)
            return;
        if (rightDirection)
            UITools.SetBranchActive(tweenHolder, false);
        tweens = null;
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
        GameObject go = tweenHolder != null ? tweenHolder : gameObject;
        if (!UITools.IsActive(go))
        {
            if (activationRule != ActivationRule.ActivateThenPlay)
                return;
            UITools.SetBranchActive(go, true);
        }
        tweens = withChildren ? go.GetComponentsInChildren<UITweener>() : go.GetComponents<UITweener>();
        if (tweens.Length == 0)
        {
            if (deactivationRule != DeactivationRule.KeepActive && tweenHolder != null)
                UITools.SetBranchActive(tweenHolder, false);
            return;
        }
        if (startDirection == PlayDirection.Backward)
            forward = !forward;
        bool activated = false;
        for (int i = 0; i < tweens.Length; ++i)
        {
            UITweener tween = tweens[i];
            if (tween.groupId != drivenGroup)
                continue;
            if (!activated && !UITools.IsActive(go))
            {
                UITools.SetBranchActive(go, true);
                activated = true;
            }
            if (startDirection == PlayDirection.Toggle)
                tween.Flip();
            else
                tween.Play(forward);
            if (rewindOnPlay)
                tween.Reset();
            tween.finishedCallback = finishedCallback;
            if (finishReceiver != null && !string.IsNullOrEmpty(finishMessage))
            {
                tween.finishReceiver = finishReceiver;
                tween.finishMessage = finishMessage;
            }
        }
    }
}
