// Called once when an ActiveAnimation finishes playing.
public delegate void ActiveAnimationFinished(ActiveAnimation animation);
