using KestoEngine;

// Shows and sets the kit's effects volume through the slider on the same object.
public class UIVolumeSlider : MonoBehaviour
{
    UISliderControl slider;

    void Start()
    {
        slider = GetComponent<UISliderControl>();
        if (slider == null)
            return;
        slider.value = UITools.effectsVolume;
        slider.notifyTarget = gameObject;
    }

    void OnSliderChanged(float v)
    {
        if (slider != null)
            UITools.effectsVolume = v;
    }
}
