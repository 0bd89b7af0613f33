using KestoEngine;

// Plays a sound through the kit's sound playback when a chosen UI event arrives.
public class UISoundOnEvent : MonoBehaviour
{
    public enum UISoundTrigger
    {
        Click = 0,
        HoverIn = 1,
        HoverOut = 2,
        PressDown = 3,
        PressUp = 4,
    }

    public AudioClip clip;
    public UISoundTrigger trigger = UISoundTrigger.Click;
    public float volume = 1f;
    public float pitch = 1f;

    void OnUiHover(bool isOver)
    {
        if (enabled && ((isOver && trigger == UISoundTrigger.HoverIn) || (!isOver && trigger == UISoundTrigger.HoverOut)))
            UITools.PlayClip(clip, volume, pitch);
    }

    void OnUiPress(bool isDown)
    {
        if (enabled && ((isDown && trigger == UISoundTrigger.PressDown) || (!isDown && trigger == UISoundTrigger.PressUp)))
            UITools.PlayClip(clip, volume, pitch);
    }

    void OnUiClick()
    {
        if (enabled && trigger == UISoundTrigger.Click)
            UITools.PlayClip(clip, volume, pitch);
    }
}
