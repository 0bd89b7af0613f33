using System.Collections;
using KestoEngine;

// Added to a creature shown on a screen: idles, and answers a tap with a random action clip
// (on a picture outside the battle, one of those a picture plays) before going back to idle.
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

    // The actions a picture plays outside the battle: hit and down need a battle enemy's record.
    public static readonly string[] PictureClips = { ScreenHelper.AttackClip, ScreenHelper.SkillClip, RoarClip };

    // The clip of the last reaction; null before the first.
    public string lastClip;

    // One of the five actions, or on a picture without a battle enemy's record one of the three
    // that apply to it.
    public string PickActionClip()
    {
        bool battleOnly = ScreenHelper.GetScreenHelper().IsPicture(gameObject) && GetComponent<NamedValueHolder>() == null;
        string[] clips = battleOnly ? PictureClips : ActionClips;
        return clips[Random.Range(0, clips.Length)];
    }

    public IEnumerator ActionSequence()
    {
        string clip = PickActionClip();
        lastClip = clip;
        ScreenHelper helper = ScreenHelper.GetScreenHelper();
        helper.PlayModelAnimation(gameObject, clip);
        while (helper.IsPlayingAnimation(gameObject, clip))
            yield return null;
        yield return new WaitForSeconds(0.4f);
        helper.PlayModelAnimation(gameObject, IdleClip);
    }
}
