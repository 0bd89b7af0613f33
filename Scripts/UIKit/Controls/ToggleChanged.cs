// Called with a toggle switch's new state.
public delegate void ToggleChanged(bool isOn);
