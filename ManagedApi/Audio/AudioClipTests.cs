using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class AudioClipTests
    {
        public static void TestAClipMadeByScriptHasTheAskedShape()
        {
            AudioClip clip = AudioClip.Create("Clip Shape", 44100, 1, 44100, false, false);
            Check.Equal(44100, clip.samples, "samples");
            Check.Equal(1, clip.channels, "channels");
            Check.Equal(44100, clip.frequency, "frequency");
            Check.Near(1.0, clip.length, 1e-4, "length");
            Check.True(clip.isReadyToPlay, "ready");
            Check.Equal("Clip Shape", clip.name, "name");
            KestoEngine.Object.DestroyImmediate(clip);
        }

        public static void TestTheChannelCountIsNarrowedToSixteenBits()
        {
            AudioClip clip = AudioClip.Create("Clip Channels", 1000, 65537, 48000, false, false);
            Check.Equal(1, clip.channels, "65537 channels");
            KestoEngine.Object.DestroyImmediate(clip);
        }

        public static void TestDataMovesInWholeFramesOfTheArray()
        {
            AudioClip clip = AudioClip.Create("Clip Data", 2000, 2, 48000, false, false);
            float[] written = new float[1001];
            for (int i = 0; i < written.Length; ++i)
                written[i] = (i % 200) / 400.0f - 0.25f;
            clip.SetData(written, 0);
            float[] read = new float[1001];
            read[1000] = -7.0f;
            clip.GetData(read, 0);
            for (int i = 0; i < 1000; ++i)
                Check.Equal(written[i], read[i], "sample " + i);
            Check.Equal(-7.0f, read[1000], "1001 floats of a stereo clip are 500 frames");

            float[] late = { 0.5f, -0.5f };
            clip.SetData(late, 1500);
            float[] back = new float[4];
            clip.GetData(back, 1499);
            Check.Equal(0.0f, back[0], "before the offset");
            Check.Equal(0.5f, back[2], "at the offset, left");
            Check.Equal(-0.5f, back[3], "at the offset, right");
            clip.GetData(null, 0);
            clip.SetData(new float[1], 0);
            KestoEngine.Object.DestroyImmediate(clip);
        }

        public static void TestAReaderCallbackFillsASampleClipWhenItIsMade()
        {
            int calls = 0;
            AudioClip clip = AudioClip.Create("Clip Reader", 600, 2, 48000, false, false, data =>
            {
                ++calls;
                for (int i = 0; i < data.Length; ++i)
                    data[i] = 0.5f;
            });
            Check.True(calls > 0, "the callback was asked");
            float[] read = new float[1200];
            clip.GetData(read, 0);
            Check.Equal(0.5f, read[0], "the first sample");
            Check.Equal(0.5f, read[1199], "the last sample");
            KestoEngine.Object.DestroyImmediate(clip);
        }

        // Shapes the kit cannot make give a clip without a sound, and its data calls do nothing.
        public static void TestImpossibleShapesGiveAnEmptyClip()
        {
            int[][] shapes =
            {
                new[] { -5, 1, 48000 },
                new[] { 100, 0, 48000 },
                new[] { 100, 65536, 48000 },
                new[] { 100, -1, 48000 },
                new[] { int.MaxValue, 2, 48000 },
                new[] { 100, 1, 0 },
            };
            foreach (int[] shape in shapes)
            {
                AudioClip clip = AudioClip.Create("Clip Impossible", shape[0], shape[1], shape[2], false, false);
                string what = shape[0] + " frames, " + shape[1] + " channels, " + shape[2] + " Hz";
                float[] data = { 1.0f, 2.0f };
                clip.SetData(data, 0);
                clip.GetData(data, 0);
                Check.Equal(2.0f, data[1], "no data moves: " + what);
                Check.Equal(0.0f, clip.length, "no length: " + what);
                KestoEngine.Object.DestroyImmediate(clip);
            }
        }

        public static void TestADestroyedClipRaisesAnEmptyNullReference()
        {
            AudioClip clip = AudioClip.Create("Clip Gone", 100, 1, 48000, false, false);
            KestoEngine.Object.DestroyImmediate(clip);
            Action[] calls =
            {
                () => { float x = clip.length; },
                () => { int x = clip.samples; },
                () => clip.GetData(new float[2], 0),
                () => clip.SetData(new float[2], 0),
            };
            foreach (Action call in calls)
            {
                NullReferenceException e = Check.Throws<NullReferenceException>(call, "a destroyed clip");
                Check.Equal("", e.Message, "its message");
            }
            Check.Throws<NullReferenceException>(() => AudioClip.Create(null, 100, 1, 48000, false, false), "no name");
        }
    }
}
