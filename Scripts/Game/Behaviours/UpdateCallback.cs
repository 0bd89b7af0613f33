// A callback of the update manager: the pass's delta time in seconds.
public delegate void UpdateCallback(float delta);
