using KestoEngine;

// Beside a volume entry's slider and its VolumeSlider: lights the entry's level bar, through the
// volume slider's bar colouring handler reached by name, whenever the slider's value changes (the
// stored volume on the first change message, every step while the level is adjusted) and once at
// start, when the volume slider has collected its bars.
public class VolumeLevelShow : MonoBehaviour
{
    public const string ColorBarsMessage = "ColorBars";

    // After VolumeSlider.Start on the same object: its bars are collected by then.
    void Start()
    {
        Show();
    }

    // The slider's change message; the VolumeSlider before this component has applied it (and,
    // on its first message, put the stored volume on the slider).
    public void OnSliderChanged(float value)
    {
        Show();
    }

    void Show()
    {
        UISliderControl slider = GetComponent<UISliderControl>();
        if (slider != null)
            SendMessage(ColorBarsMessage, VolumeSlider.LevelFromValue(slider.value), SendMessageOptions.DontRequireReceiver);
    }
}
