using KestoEngine;

// Plays an object's legacy animation forward or backward on real time: the Animation component's
// own playback is switched off and the state times are moved here, so that time scale never
// slows it. Reports the end once per play: callback, message, then the deactivation rule.
public class ActiveAnimation : RealTimeBehaviour
{
    public ActiveAnimationFinished finishedCallback;
    public GameObject finishReceiver;
    public string finishMessage;

    Animation targetAnimation;
    int lastDirection;
    int deactivationRule;
    bool notifyPending;

    public bool isPlaying
    {
        get
        {
            if (targetAnimation == null)
                return false;
            foreach (AnimationState state in targetAnimation)
            {
                if (!targetAnimation.IsPlaying(state.name))
                    continue;
                if (lastDirection == (int)PlayDirection.Forward)
                {
                    if (state.time < state.length)
                        return true;
                }
                else if (lastDirection == (int)PlayDirection.Backward)
                {
                    if (state.time > 0f)
                        return true;
                }
                else
                    return true;
            }
            return false;
        }
    }

    public void Reset()
    {
        if (targetAnimation == null)
            return;
        foreach (AnimationState state in targetAnimation)
        {
            if (lastDirection == (int)PlayDirection.Backward)
                state.time = state.length;
            else if (lastDirection == (int)PlayDirection.Forward)
                state.time = 0f;
        }
    }

    void Update()
    {
        float step = AdvanceRealTime();
        if (step == 0f)
            return;
        if (targetAnimation == null)
        {
            enabled = false;
            return;
        }
        bool playing = false;
        foreach (AnimationState state in targetAnimation)
        {
            if (!targetAnimation.IsPlaying(state.name))
                continue;
            float movement = state.speed * step;
            float time = state.time + movement;
            state.time = time;
            if (movement < 0f)
            {
                if (time > 0f)
                    playing = true;
                else
                    state.time = 0f;
            }
            else if (time < state.length)
                playing = true;
            else
                state.time = state.length;
        }
        targetAnimation.Sample();
        if (playing)
            return;
        enabled = false;
        if (!notifyPending)
            return;
        notifyPending = false;
        if (finishedCallback != null)
            finishedCallback(this);
        if (finishReceiver != null && !string.IsNullOrEmpty(finishMessage))
            finishReceiver.SendMessage(finishMessage, this, SendMessageOptions.DontRequireReceiver);
        if (deactivationRule != (int)DeactivationRule.KeepActive && deactivationRule == lastDirection)
            UITools.SetBranchActive(gameObject, false);
    }

    void PlayClip(string clipName, PlayDirection direction)
    {
        if (targetAnimation == null)
            return;
        enabled = true;
        targetAnimation.enabled = false;
        if (direction == PlayDirection.Toggle)
            direction = lastDirection == (int)PlayDirection.Forward ? PlayDirection.Backward : PlayDirection.Forward;
        bool anyClip = string.IsNullOrEmpty(clipName);
        if (anyClip)
        {
            if (!targetAnimation.isPlaying)
                targetAnimation.Play();
        }
        else if (!targetAnimation.IsPlaying(clipName))
            targetAnimation.Play(clipName);
        float sign = (float)(int)direction;
        foreach (AnimationState state in targetAnimation)
        {
            if (!anyClip && !string.Equals(state.name, clipName, System.StringComparison.Ordinal))
                continue;
            state.speed = Mathf.Abs(state.speed) * sign;
            if (direction == PlayDirection.Backward && state.time == 0f)
                state.time = state.length;
            else if (direction == PlayDirection.Forward && state.time == state.length)
                state.time = 0f;
        }
        lastDirection = (int)direction;
        notifyPending = true;
        targetAnimation.Sample();
    }

    public static ActiveAnimation Play(Animation anim, string clipName, PlayDirection direction,
        ActivationRule activation, DeactivationRule deactivation)
    {
        if (anim == null)
            return null;
        GameObject go = anim.gameObject;
        if (!UITools.IsActive(go))
        {
            if (activation != ActivationRule.ActivateThenPlay)
                return null;
            UITools.SetBranchActive(go, true);
            UIWidgetPanel[] panels = go.GetComponentsInChildren<UIWidgetPanel>();
            for (int i = 0; i < panels.Length; ++i)
                panels[i].Refresh();
        }
        ActiveAnimation player = go.GetComponent<ActiveAnimation>();
        if (player == null)
            player = go.AddComponent<ActiveAnimation>();
        player.targetAnimation = anim;
        player.deactivationRule = (int)deactivation;
        player.finishReceiver = null;
        player.finishMessage = null;
        player.finishedCallback = null;
        player.PlayClip(clipName, direction);
        return player;
    }

    public static ActiveAnimation Play(Animation anim, string clipName, PlayDirection direction)
    {
        return Play(anim, clipName, direction, ActivationRule.LeaveInactive, DeactivationRule.KeepActive);
    }

    public static ActiveAnimation Play(Animation anim, PlayDirection direction)
    {
        return Play(anim, null, direction, ActivationRule.LeaveInactive, DeactivationRule.KeepActive);
    }
}
