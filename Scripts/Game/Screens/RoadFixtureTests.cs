// What the screen tests share; named like a test file so that it joins the test assembly.
using System;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    // Counts the overlay messages the screen helper sends.
    public class OverlayProbe : MonoBehaviour
    {
        public readonly List<string> heard = new List<string>();

        void FadeToBlack() { heard.Add("close"); }
        void FadeToWhite() { heard.Add("fade"); }
        void FadeToClear() { heard.Add("open"); }
    }

    // The game around a screen: tables, a started game manager, a sound manager with clips, a
    // switcher that records switches (mode 2) or enters scene objects (mode 1), the UI root with
    // its layout roots and the screen helper with an overlay probe, and a small atlas.
    public sealed class RoadWorld : IDisposable
    {
        public const double Frame = 1.0 / 30.0;
        public const string Menu = "id,scene,caption\n0,Quest,Q\n1,Viewer,V\n2,Party,P\n3,Browse,B\n4,Help,H\n5,Settings,S\n";
        // Area 1: stages 0-1; area 2: 2-3; area 3: 4-8; area 4: 9; areas 5-12 have none.
        public const string Stages = "number,area,marks,experience,extra,resources\n" +
            "0,1,1,10,0\n1,1,2,10,0\n2,2,1,10,0\n3,2,2,10,0\n4,3,1,10,0\n5,3,2,10,0\n6,3,3,10,0\n7,3,4,10,0\n8,3,5,10,0\n9,4,1,10,0\n";
        public const string Marks = "stage,mark1,mark2,mark3\n" +
            "0,true,false,true\n1,false,false,false\n2,true,true,true\n3,true,false,false\n4,false,true,false\n" +
            "5,true,false,true\n6,false,false,false\n7,false,false,false\n8,false,false,false\n9,false,false,false\n";
        public const string Enemies = "stage,enemies\n3,mk0004:100:10:5:5:turn1#mk0002:100:10:5:5:turn1\n";

        public readonly GameStateTests state = new GameStateTests();
        public readonly GameController manager;
        public readonly SoundManager sound;
        public readonly SceneSwitcher switcher;
        public readonly ScreenHelper helper;
        public readonly OverlayProbe overlay;
        public readonly GameObject uiRoot;
        public readonly GameObject[] roots = new GameObject[2];
        public readonly UISpriteAtlas atlas;

        // Tables given as (name, text) pairs are made first and win over the road's own.
        public RoadWorld(int switchMode = 2, params string[] tables)
        {
            UIKitFrame.KeepDelayedCalls();
            for (int i = 0; i + 1 < tables.Length; i += 2)
                Table(tables[i], tables[i + 1]);
            UICamera.ResetState();
            ScreenMetrics.Compute(0, 640, 960, 326f);
            string areas = "id,name,icon,marks\n";
            for (int i = 1; i <= 12; ++i)
                areas += i + ",Area " + i + ",area" + i + "," + (i == 1 ? 1 : i == 2 ? 5 : i == 3 ? 0 : 2) + "\n";
            Table(GameNames.MenuTable, Menu);
            Table(GameNames.AreaTable, areas);
            Table(GameNames.StageTable, Stages);
            Table(GameNames.StageMarkTable, Marks);
            Table(GameNames.EnemyTable, Enemies);
            // Its Start comes with the first frame.
            manager = state.Make("Game").AddComponent<GameController>();
            sound = state.Make("Sound").AddComponent<SoundManager>();
            sound.musicClips = new AudioClip[6];
            for (int i = 0; i < 6; ++i)
                sound.musicClips[i] = Tone("m" + i);
            sound.effectClips = new AudioClip[] { Tone("e0"), Tone("e1") };
            uiRoot = state.Make(GameNames.UIRoot);
            string[] names = { GameNames.LayoutRootA, GameNames.LayoutRootB };
            for (int i = 0; i < 2; ++i)
            {
                roots[i] = Child(uiRoot, names[i]);
                Child(roots[i], "Content");
                GameObject confirm = Child(Child(Child(roots[i], "Frame"), SceneScript.ConfirmHolderName), SceneScript.ConfirmButtonName);
                confirm.AddComponent<UIMessageOnEvent>();
            }
            switcher = state.Make("Switcher").AddComponent<SceneSwitcher>();
            switcher.layoutIndex = 1;
            switcher.switchMode = switchMode;
            helper = state.Make("Helper").AddComponent<ScreenHelper>();
            GameObject cover = Child(uiRoot, "Overlay");
            overlay = cover.AddComponent<OverlayProbe>();
            helper.overlay = cover;
            helper.dimmer = Child(uiRoot, "Dimmer");
            helper.dimmer.SetActive(false);
            helper.inputBlocker = Child(uiRoot, "InputBlocker");
            atlas = state.Make("Atlas").AddComponent<UISpriteAtlas>();
            atlas.material = UIKitTestScene.MakeTexturedMaterial("Atlas", 64, 64);
            string[] cells = { "btn", "btn_on", RoadNames.FilledStarSprite, "star_empty", RoadNames.MarkSprite, "mark_empty", "logo" };
            for (int i = 0; i < cells.Length; ++i)
            {
                var s = new UISpriteAtlas.Sprite();
                s.name = cells[i];
                s.outerRect = new Rect(i * 8, 0, 8, 8);
                s.innerRect = s.outerRect;
                atlas.spriteList.Add(s);
            }
            cover.AddComponent<UISpriteWidget>().atlas = atlas;
            UIKitFrames.Steps(2, Frame);
            MenuDial.cursorIndex = 0;
            MenuDial.lastCursorIndex = 0;
        }

        static void Table(string name, string text)
        {
            UIKitTextAssets.Make(GameNames.TableFolder + name, text, true);
        }

        static AudioClip Tone(string name)
        {
            const int rate = 8000;
            AudioClip clip = AudioClip.Create(name, 4 * rate, 1, rate, false, false);
            float[] data = new float[4 * rate];
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.25f * (float)Math.Sin(2.0 * Math.PI * 440.0 * i / rate);
            clip.SetData(data, 0);
            return clip;
        }

        public GameObject Make(string name) { return state.Make(name); }

        public static GameObject Child(GameObject parent, string name)
        {
            var go = new GameObject(name);
            go.transform.parent = parent.transform;
            return go;
        }

        public GameObject Content { get { return roots[0].transform.Find("Content").gameObject; } }
        public GameObject Confirm
        {
            get { return roots[0].transform.Find("Frame/" + SceneScript.ConfirmHolderName + "/" + SceneScript.ConfirmButtonName).gameObject; }
        }

        // An entry as the prefabs make them: a sprite, a collider and its click message.
        public GameObject Entry(GameObject parent, string name)
        {
            GameObject entry = parent == null ? Make(name) : Child(parent, name);
            Sprite(entry, "btn");
            entry.AddComponent<BoxCollider>();
            entry.AddComponent<UIMessageOnEvent>();
            return entry;
        }

        public UISpriteWidget Sprite(GameObject parent, string spriteName)
        {
            UISpriteWidget sprite = UITools.CreateWidget<UISpriteWidget>(parent);
            sprite.atlas = atlas;
            sprite.spriteName = spriteName;
            return sprite;
        }

        // What the event camera sends on a tap.
        public static void Click(GameObject entry)
        {
            UICamera.SendUiMessage(entry, "OnUiClick", null);
        }

        public static void Wait(double seconds)
        {
            UIKitFrames.Steps((int)Math.Ceiling(seconds / Frame), Frame);
        }

        public int EffectsPlaying()
        {
            int n = 0;
            foreach (AudioSource source in sound.effectSources)
                if (source.isPlaying)
                    ++n;
            return n;
        }

        public string MusicPlaying()
        {
            return sound.musicSource.isPlaying && sound.musicSource.clip != null ? sound.musicSource.clip.name : "";
        }

        public string Switched()
        {
            return switcher.currentScene + "/" + switcher.currentMessage + "/" + switcher.currentArgument;
        }

        public string History()
        {
            var parts = new List<string>();
            foreach (int page in manager.pageHistory)
                parts.Add(page.ToString());
            return string.Join(",", parts.ToArray());
        }

        public void Dispose()
        {
            state.Dispose();
            SceneSwitcher.instance = null;
            ScreenHelper.instance = null;
            UICamera.ResetState();
            MenuDial.cursorIndex = 0;
            MenuDial.lastCursorIndex = 0;
        }
    }
}
