using System.Collections;
using KestoEngine;

// A creature model's answer to a tap: one of five actions, then idle 0.4 s after it ends.
public class ModelReaction : MonoBehaviour
{
    public const string IdleClip = ScreenHelper.LoopingClip;
    public static readonly string[] ActionClips = { "attack", "skill", "jump", "wave", "cheer" };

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
