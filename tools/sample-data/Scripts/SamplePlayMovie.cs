using System;
using KestoEngine;

// A start-up variant's script (the sample writer's -appvariant): in its third frame plays the
// movie the command line names full screen ("-movie PATH", "-moviecontrol N", "-moviescaling N"),
// over a dark green background, and logs the first frame the engine runs again, each line with
// the time since start-up. With "-moviebeep play" or "-moviebeep oneshot" it starts a second of
// 1 kHz on a source of its own (its clip, or a one-shot) in the same Update, right after it asks
// for the movie.
public class SamplePlayMovie : MonoBehaviour
{
    int frame;
    bool asked;
    bool resumed;

    static string Argument(string name, string fallback)
    {
        string[] args = Environment.GetCommandLineArgs();
        for (int i = 0; i + 1 < args.Length; ++i)
            if (args[i] == name)
                return args[i + 1];
        return fallback;
    }

    void PlayBeep(bool oneShot)
    {
        const int rate = 44100;
        float[] samples = new float[rate];
        for (int i = 0; i < samples.Length; ++i)
            samples[i] = (float)(0.5 * Math.Sin(2.0 * Math.PI * 1000.0 * i / rate));
        AudioClip clip = AudioClip.Create("movie beep", samples.Length, 1, rate, false, false);
        clip.SetData(samples, 0);
        AudioSource source = gameObject.AddComponent<AudioSource>();
        if (oneShot)
            source.PlayOneShot(clip);
        else
        {
            source.clip = clip;
            source.Play();
        }
        Debug.Log("movie: beep started at frame=" + Time.frameCount + (oneShot ? " as a one-shot" : ""));
    }

    void Update()
    {
        ++frame;
        if (frame == 3 && !asked)
        {
            asked = true;
            string path = Argument("-movie", "intro.mp4");
            FullScreenMovieControlMode control = (FullScreenMovieControlMode)int.Parse(Argument("-moviecontrol", "3"));
            FullScreenMovieScalingMode scaling = (FullScreenMovieScalingMode)int.Parse(Argument("-moviescaling", "1"));
            Debug.Log("movie: play " + path + " at frame=" + Time.frameCount + " time=" + Time.realtimeSinceStartup.ToString("0.00"));
            Handheld.PlayFullScreenMovie(path, new Color(0.0f, 0.4f, 0.0f, 1.0f), control, scaling);
            string beep = Argument("-moviebeep", null);
            if (beep != null)
                PlayBeep(beep == "oneshot");
        }
        else if (asked && !resumed)
        {
            resumed = true;
            Debug.Log("movie: resumed at frame=" + Time.frameCount + " time=" + Time.realtimeSinceStartup.ToString("0.00"));
        }
    }
}
