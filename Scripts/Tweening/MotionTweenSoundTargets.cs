using KestoEngine;

// The sound tween (volume and pitch of an audio source, vector2Values x and y) and the one-shot
// sound, whose tween lasts as long as its clip plays.
public partial class MotionTween
{
    static TargetRow[] SoundTargetRows()
    {
        return new TargetRow[] {
            new TargetRow("sound", "toward", WaypointRule.Any, t => t.PrepareSoundTargets(), t => t.AdvanceSound()),
            new TargetRow("oneshot", null, WaypointRule.Any, t => t.PrepareOneShotTargets(), t => t.AdvanceOneShot()),
        };
    }

    AudioSource ChosenSoundSource()
    {
        if (arguments.Contains("soundsource"))
            return (AudioSource)arguments["soundsource"];
        return GetComponent<AudioSource>() ? audio : null;
    }

    public void PrepareSoundTargets()
    {
        vector2Values = new Vector2[3];
        AudioSource source = ChosenSoundSource();
        if (!source)
        {
            Debug.LogError(string.Format(TweenErrors.MissingSoundSourceError, name));
            DisposeTween();
            return;
        }
        soundSource = source;
        vector2Values[0] = vector2Values[1] = new Vector2(source.volume, source.pitch);
        if (arguments.Contains("loudness"))
            vector2Values[1].x = (float)arguments["loudness"];
        if (arguments.Contains("pitchlevel"))
            vector2Values[1].y = (float)arguments["pitchlevel"];
    }

    public void PrepareOneShotTargets()
    {
        AudioSource source = ChosenSoundSource();
        if (!source)
        {
            gameObject.AddComponent<AudioSource>();
            source = audio;
            source.playOnAwake = false;
        }
        soundSource = source;
        AudioClip clip = (AudioClip)arguments["soundclip"];
        // Without a clip there is nothing to play and no length to last.
        if (!clip)
        {
            Debug.LogError(string.Format(TweenErrors.MissingSoundClipError, name));
            soundSource = null;
            DisposeTween();
            return;
        }
        source.clip = clip;
        if (arguments.Contains("pitchlevel"))
            source.pitch = (float)arguments["pitchlevel"];
        if (arguments.Contains("loudness"))
            source.volume = (float)arguments["loudness"];
        duration = (float)((double)source.clip.length / source.pitch);
    }

    public void AdvanceSound()
    {
        Vector2 a = vector2Values[0], b = vector2Values[1];
        vector2Values[2] = new Vector2(Ease(a.x, b.x), Ease(a.y, b.y));
        soundSource.volume = vector2Values[2].x;
        soundSource.pitch = vector2Values[2].y;
        if (progress == 1f)
        {
            soundSource.volume = b.x;
            soundSource.pitch = b.y;
        }
    }

    // The clip was played as the tween began; the tween only runs out its time.
    public void AdvanceOneShot()
    {
    }
}
