using KestoEngine;

// Four buttons that play and stop two named tween events of one target.
public class TweenEventTestPanel : MonoBehaviour
{
    public const string FirstTestEventName = "Test Event 1";
    public const string SecondTestEventName = "Test Event 2";
    public const string PlayFirstEventLabel = "Play event 1";
    public const string StopFirstEventLabel = "Stop event 1";
    public const string PlaySecondEventLabel = "Play event 2";
    public const string StopSecondEventLabel = "Stop event 2";

    public GameObject target;

    void OnGUI()
    {
        if (GUILayout.Button(PlayFirstEventLabel, new GUILayoutOption[0]))
            MotionTweenEvent.FindEvent(target, FirstTestEventName).PlayEvent();
        if (GUILayout.Button(StopFirstEventLabel, new GUILayoutOption[0]))
            MotionTweenEvent.FindEvent(target, FirstTestEventName).StopEvent();
        if (GUILayout.Button(PlaySecondEventLabel, new GUILayoutOption[0]))
            MotionTweenEvent.FindEvent(target, SecondTestEventName).PlayEvent();
        if (GUILayout.Button(StopSecondEventLabel, new GUILayoutOption[0]))
            MotionTweenEvent.FindEvent(target, SecondTestEventName).StopEvent();
    }
}
