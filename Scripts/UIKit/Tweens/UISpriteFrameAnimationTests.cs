using KestoEngine;

namespace KestoEngineTests
{
    public class TestSequenceListener : MonoBehaviour
    {
        public string heard = "";
        void OnSequenceDone(string argument) { heard += argument + ";"; }
    }

    public class UISpriteFrameAnimationTests
    {
        static UISpriteAtlas.Sprite Cell(string name, float x, float size)
        {
            var s = new UISpriteAtlas.Sprite();
            s.name = name;
            s.outerRect = new Rect(x, 0f, size, size);
            s.innerRect = s.outerRect;
            return s;
        }

        // Frames of different pixel sizes under a prefix, listed out of order, and one other.
        static UISpriteWidget MakeSprite(UIKitTestScene scene, params string[] names)
        {
            UISpriteAtlas atlas = scene.Make("Atlas").AddComponent<UISpriteAtlas>();
            atlas.material = UIKitTestScene.MakeTexturedMaterial("Atlas", 256, 256);
            for (int i = 0; i < names.Length; ++i)
                atlas.spriteList.Add(Cell(names[i], i * 40f, 10f + i * 10f));
            atlas.spriteList.Add(null);
            UIWidgetPanel panel = scene.MakePanel("Panel");
            UISpriteWidget sprite = UITools.CreateWidget<UISpriteWidget>(panel.gameObject);
            sprite.atlas = atlas;
            sprite.spriteName = names[0];
            return sprite;
        }

        static void Frame()
        {
            UIKitTime.Step();
        }

        public static void TestTheFrameListIsSortedAsStrings()
        {
            using (var scene = new UIKitTestScene())
            {
                UISpriteWidget sprite = MakeSprite(scene, "a10", "b1", "a2", "a1");
                UISpriteFrameAnimation anim = sprite.gameObject.AddComponent<UISpriteFrameAnimation>();
                anim.framePrefix = "a";
                Check.Equal("a1,a10,a2", string.Join(",", anim.frameNames.ToArray()), "string order, not numeric");
                anim.framePrefix = "";
                Check.Equal(4, anim.frameCount, "every sprite without a prefix");
                anim.framePrefix = "z";
                Check.Equal(0, anim.frameCount);

                UISpriteFrameAnimation lone = scene.Make("No Sprite").AddComponent<UISpriteFrameAnimation>();
                lone.RebuildFrameList();
                lone.Play();
                lone.RunUpdate();
                Check.Equal(0, lone.frameCount, "no sprite: no frames, nothing thrown");
            }
        }

        // One frame an update at most; a single run stops on its last frame; each change snaps
        // the sprite to its frame's pixel size.
        public static void TestASingleRunAdvancesOneFrameAnUpdate()
        {
            using (var scene = new UIKitTestScene())
            {
                Time.captureFramerate = 50;
                UISpriteWidget sprite = MakeSprite(scene, "s1", "s2", "s3");
                UISpriteFrameAnimation anim = sprite.gameObject.AddComponent<UISpriteFrameAnimation>();
                anim.framePrefix = "s";
                anim.frameRate = 1000;
                anim.loop = false;
                string[] shown = { "s2", "s3", "s3", "s3" };
                float[] sizes = { 20f, 30f, 30f, 30f };
                for (int i = 0; i < shown.Length; ++i)
                {
                    Frame();
                    anim.RunUpdate();
                    Check.Equal(shown[i], sprite.spriteName, "update " + i);
                    Check.Same(sizes[i], sprite.transform.localScale.x, "snapped, update " + i);
                }
                Check.False(anim.isPlaying, "stopped on its last frame");

                anim.loop = true;
                anim.Play();
                Check.Equal("s1", sprite.spriteName, "Play shows the first");
                for (int i = 0; i < 3; ++i)
                {
                    Frame();
                    anim.RunUpdate();
                }
                Check.Equal("s1", sprite.spriteName, "a loop starts again");
                Check.True(anim.isPlaying);
                Time.captureFramerate = 0;
            }
        }

        // At 30 a second over 0.02 s frames a frame comes when the collected time passes 1/30.
        public static void TestTheRateAndTheCasesThatNeverAdvance()
        {
            using (var scene = new UIKitTestScene())
            {
                Time.captureFramerate = 50;
                UISpriteWidget sprite = MakeSprite(scene, "r1", "r2", "r3", "r4");
                UISpriteFrameAnimation anim = sprite.gameObject.AddComponent<UISpriteFrameAnimation>();
                anim.framePrefix = "r";
                anim.frameRate = 30;
                string[] shown = { "r1", "r2", "r2", "r3", "r3" };
                for (int i = 0; i < shown.Length; ++i)
                {
                    Frame();
                    anim.RunUpdate();
                    Check.Equal(shown[i], sprite.spriteName, "update " + i);
                }

                anim.frameRate = 0;
                anim.Play();
                Frame();
                anim.RunUpdate();
                Check.Equal("r1", sprite.spriteName, "rate 0: nothing");

                UISpriteWidget single = MakeSprite(scene, "only");
                UISpriteFrameAnimation one = single.gameObject.AddComponent<UISpriteFrameAnimation>();
                one.framePrefix = "only";
                one.frameRate = 1000;
                Frame();
                one.RunUpdate();
                Check.Equal(1, one.frameCount);
                Check.True(one.isPlaying && single.spriteName == "only", "one frame: nothing advances");
                Time.captureFramerate = 0;
            }
        }

        // The sequence scales after every frame; a single run's end hides the sprite and sends
        // its message, unless the message is empty.
        public static void TestTheSequenceScalesHidesAndReports()
        {
            using (var scene = new UIKitTestScene())
            {
                Time.captureFramerate = 50;
                UISpriteWidget sprite = MakeSprite(scene, "q1", "q2");
                TestSequenceListener listener = scene.Make("Listener").AddComponent<TestSequenceListener>();
                UISpriteFrameSequence seq = sprite.gameObject.AddComponent<UISpriteFrameSequence>();
                seq.framePrefix = "q";
                seq.frameRate = 1000;
                seq.loop = false;
                seq.scaleFactor = 2f;
                seq.finishReceiver = listener.gameObject;
                seq.finishMessage = "OnSequenceDone";
                seq.finishArgument = "boom";
                sprite.alpha = 0.3f;
                seq.Play();
                Check.Same(1f, sprite.alpha, "starts opaque");
                Check.Same(20f, sprite.transform.localScale.x, "the first frame's 10 pixels, doubled");
                Frame();
                seq.RunUpdate();
                Check.Equal("q2", sprite.spriteName);
                Check.Same(40f, sprite.transform.localScale.x, "20 pixels, doubled");
                Frame();
                seq.RunUpdate();
                Check.False(seq.isPlaying);
                Check.Same(0f, sprite.alpha, "hidden at its end");
                Check.Equal("boom;", listener.heard);
                Frame();
                seq.RunUpdate();
                Check.Equal("boom;", listener.heard, "once");

                seq.finishMessage = "";
                seq.Play();
                Frame();
                seq.RunUpdate();
                Frame();
                seq.RunUpdate();
                Check.False(seq.isPlaying);
                Check.Same(1f, sprite.alpha, "an empty message: stays visible on its last frame");
                Check.Equal("q2", sprite.spriteName);
                Time.captureFramerate = 0;
            }
        }
    }
}
