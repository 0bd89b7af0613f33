// The texts the tween API logs for a caller's mistakes, and the names of the camera fade.
public static class TweenErrors
{
    public const string CameraFadeMissingError = "MotionTween: there is no camera fade; create one with MotionTween.CreateCameraFade first";
    public const string NumericArgsMissingError = "MotionTween.NumericTween needs 'stepmessage', 'startvalue' and 'toward'; nothing is launched";
    public const string NumericTypeError = "MotionTween.NumericTween: 'startvalue' must be a float, Vector2, Vector3, Rect or Color; nothing is launched";
    public const string SoundFromMissingSourceError = "MotionTween.SoundFrom: '{0}' has no AudioSource and no 'soundsource' was given; nothing is launched";
    public const string SoundStepMissingSourceError = "MotionTween.SoundStep: '{0}' has no AudioSource and no 'soundsource' was given";
    public const string FaceStepMissingTargetError = "MotionTween.FaceStep on '{0}' has no 'facetarget' to look at";
    public const string FaceFromMissingTargetError = "MotionTween.FaceFrom on '{0}' has no 'facetarget' to look at; nothing is launched";
    public const string MissingSoundSourceError = "MotionTween on '{0}': a sound tween needs an AudioSource on the object or a 'soundsource'; the tween ends";
    public const string MissingSoundClipError = "MotionTween on '{0}': a one-shot sound needs a 'soundclip'; the tween ends";
    public const string MissingFaceTargetError = "MotionTween on '{0}': a look tween needs a 'facetarget' to look at; the tween ends";
    public const string SinglePointPathError = "MotionTween on '{0}': a path needs at least two points; the tween ends";
    public const string PathTooShortError = "MotionTween.{0}: a path needs at least two points";
    // Operation, key, what the key holds, what it needs.
    public const string WrongValueError = "MotionTween.{0}: '{1}' holds {2}, where it needs {3}; nothing is done";
    public const string NoTargetError = "MotionTween.{0} needs a live game object and an argument table";

    public const string CameraFadeObjectName = "MotionTween Camera Fade";
    public const string FadeComponentClassName = "GUITexture";
}
