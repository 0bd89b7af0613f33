using System.Collections;
using KestoEngine;

// Added to a creature shown on a screen: idles, and answers a tap with a random action clip
// before going back to idle.
public class ModelReaction : MonoBehaviour
{
    public const string IdleClip = ScreenHelper.LoopingClip;
    public const string RoarClip = "roar";
    public static readonly string[] ActionClips = {
        ScreenHelper.AttackClip, ScreenHelper.SkillClip, ScreenHelper.HitClip, ScreenHelper.DownClip, RoarClip };

    // The start and per-frame messages are empty.
    void Start()
    {
    }

    void Update()
    {
    }

    public void PlayIdle()
    {
        ScreenHelper.GetScreenHelper().PlayModelAnimation(gameObject, IdleClip);
    }

    public void OnTapped()
    {
        StartCoroutine(ActionSequence());
    }

    public void PlayRandomVoice()
    {
        SoundManager.GetSoundManager().PlayVoice(Random.Range(0, 2));
    }

    public IEnumerator ActionSequence()
    {
        string clip = ActionClips[Random.Range(0, 5)];
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        helper.PlayModelAnimation(gameObject, clip);
        while (helper.IsPlayingAnimation(gameObject, clip))
            yield return null;
        yield return new WaitForSeconds(0.4f);
        helper.PlayModelAnimation(gameObject, IdleClip);
    }
}
