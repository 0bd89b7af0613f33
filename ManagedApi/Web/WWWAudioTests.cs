using System;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // The audio test runner's downloads: a URL with "wav" in it holds 4800 samples of WAV,
    // "test://cached" is a cached download, any other URL bytes that are no sound; one with
    // "forbidden" in it fails the cross-domain check.
    public static class WWWAudioProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int ClipCount();

        // "samples 3-D" or "samples 2-D" of the clip's engine object; "none" without one.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string Describe(AudioClip clip);
    }

    public class WWWAudioTests
    {
        public static void TestClipsFromDownloads()
        {
            int clips = WWWAudioProbe.ClipCount();
            using (WWW www = new WWW("test://tone.wav"))
            {
                Check.Equal("4800 3-D", WWWAudioProbe.Describe(www.audioClip), "audioClip is 3-D");
                Check.Equal("4800 2-D", WWWAudioProbe.Describe(www.GetAudioClip(false)), "the flag");
                Check.True(WWWAudioProbe.Describe(www.GetAudioClip(false, true)).EndsWith(" 2-D"), "streamed");
            }
            using (WWW untyped = new WWW("test://wav-data"))
                Check.Equal("4800 2-D", WWWAudioProbe.Describe(untyped.GetAudioClip(false, false, AudioType.WAV)), "a given type");
            Check.Equal(clips + 4, WWWAudioProbe.ClipCount(), "one clip each");
        }

        public static void TestRefusedDownloadsGiveNullAndLeaveNoClip()
        {
            var cases = new[] {
                new { url = "test://wav-data", stream = false, message = "Unable to determine the audio type from the URL (test://wav-data) . Please specify the type." },
                new { url = "test://music.xm", stream = true, message = "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime" },
                new { url = "test://song.ogg", stream = false, message = "Streaming of 'ogg' on this platform is not supported" },
                new { url = "test://cached", stream = false, message = "WWWCached data can only be accessed using the assetBundle property!" },
            };
            int clips = WWWAudioProbe.ClipCount();
            foreach (var c in cases)
            {
                LogProbe.Clear();
                using (WWW www = new WWW(c.url))
                    Check.True(www.GetAudioClip(false, c.stream) == null, c.url + ": null");
                Check.Equal(1, LogProbe.Count(c.message), c.url + ": its error");
            }
            Check.Equal(clips, WWWAudioProbe.ClipCount(), "refused clips are destroyed");
        }

        // A clip of a download that failed the cross-domain check keeps its samples from scripts.
        public static void TestClipsOfForbiddenDownloadsAreUnreadable()
        {
            float[] samples = new float[4];
            LogProbe.Clear();
            using (WWW allowed = new WWW("test://tone.wav"))
            {
                AudioClip clip = allowed.GetAudioClip(false);
                Check.Equal("4800 2-D", WWWAudioProbe.Describe(clip));
                clip.GetData(samples, 0);
            }
            Check.Near(0.25, samples[0], 1e-3, "an allowed download's samples");
            Check.Equal(0, LogProbe.Count("whose download may not be read"));

            samples = new float[4];

            LogProbe.Clear();
            using (WWW forbidden = new WWW("test://forbidden.wav"))
            {
                AudioClip clip = forbidden.GetAudioClip(false);
                Check.Equal("4800 2-D", WWWAudioProbe.Describe(clip), "the clip still plays");
                clip.GetData(samples, 0);
            }
            Check.Equal(0.0f, samples[0], "no samples reach the script");
            Check.Equal(1, LogProbe.Count("Cannot get data from an audio clip whose download may not be read"), "its error");
        }

        public static void TestOggVorbisIsNotMadeOnThisPlatform()
        {
            int clips = WWWAudioProbe.ClipCount();
            LogProbe.Clear();
            WWW www = new WWW("test://song.ogg");
            Check.True(www.oggVorbis == null, "null");
            www.Dispose();
            Check.True(www.oggVorbis == null, "the platform answers before the download is looked at");
            Check.Equal(2, LogProbe.Count("Streaming of 'ogg' on this platform is not supported"), "each read logs");
            Check.Equal(clips, WWWAudioProbe.ClipCount(), "no clip");
            NullReferenceException e = Check.Throws<NullReferenceException>(() => www.GetAudioClip(true, false), "disposed");
            Check.Equal("WWW class has already been disposed.", e.Message, "its message");
        }
    }
}
