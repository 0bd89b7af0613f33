// What the party and collection screen tests share; named like a test file so that it joins
// the test assembly.
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    // The road's world with the tables the party screens read, a chosen save state and the
    // pages built as the content builds them.
    public sealed class PartyWorld : System.IDisposable
    {
        // mk0074 and mk0075 are the two fixed creatures; mk0075 takes part in a fusion.
        public const string Creatures = GameStateTests.Creatures +
            "mk0074,H\\nh,3,4,4,4,false\n" +
            "mk0075,I,1,3,3,3,false\n";
        public const string Fusions = GameStateTests.Fusions + "mk0004,mk0075:mk0030,9\n";
        public const string Notes = "id,note,number\nmk0031,Found in area 9,31\nmk0074,Found in area 8,74\n";
        public const string Titles = "level,title\n1,Novice\n2,Apprentice\n3,Adept\n";

        public readonly RoadWorld road;

        public PartyWorld(int switchMode = 2)
        {
            road = new RoadWorld(switchMode);
            Tables(Creatures);
            RoadWorld.Wait(RoadWorld.Frame);
            foreach (string atlas in ScreenHelper.AtlasNames)
                road.Make(atlas).AddComponent<UISpriteAtlas>();
            GameObject frame = road.Make("IconFrame");
            frame.AddComponent<UISpriteWidget>();
            frame.SetActive(false);
            road.helper.iconFramePrefab = frame;
            road.helper.smallIconFramePrefab = frame;
        }

        // A resource made first stays: the road's tables go, these come in their place.
        public static void Tables(string creatures)
        {
            UIKitTextAssets.DropResources();
            UIKitTextAssets.Make(GameNames.TableFolder + GameNames.CreatureTable, creatures, true);
            UIKitTextAssets.Make(GameNames.TableFolder + GameNames.FusionTable, Fusions, true);
            UIKitTextAssets.Make(GameNames.TableFolder + GameNames.ObtainNoteTable, Notes, true);
            UIKitTextAssets.Make(GameNames.TableFolder + GameNames.LevelTitleTable, Titles, true);
        }

        // A sprite on the object itself, as rows and icons have it.
        public UISpriteWidget OwnSprite(GameObject go, string spriteName)
        {
            UISpriteWidget sprite = go.AddComponent<UISpriteWidget>();
            sprite.atlas = road.atlas;
            sprite.spriteName = spriteName;
            return sprite;
        }

        public GameController Manager { get { return road.manager; } }

        // Owned names (repeated for copies), obtained, partners, and the party's eleven slots.
        public void Save(string owned, string obtained, string partners, string party, int level)
        {
            GameController m = road.manager;
            m.ownedCreatures = new CreatureCollection(Names(owned));
            m.obtainedCreatures = new CreatureCollection(Names(obtained));
            m.partnerNames = Names(partners);
            List<string> slots = Names(party);
            while (slots.Count < 11)
                slots.Add("");
            m.party = new Party(slots);
            m.level = level;
        }

        static List<string> Names(string text)
        {
            return new List<string>(text.Split(','));
        }

        public GameObject Widget<T>(GameObject parent, string name) where T : UIWidget
        {
            GameObject go = UITools.CreateWidget<T>(parent).gameObject;
            go.name = name;
            return go;
        }

        public static string Sprite(GameObject go)
        {
            return go.GetComponent<UISpriteWidget>().spriteName;
        }

        public string Confirm { get { return road.Confirm.GetComponent<UIMessageOnEvent>().messageName; } }

        // A page under the content panel, as the scene scripts put it there.
        public GameObject Page(string name)
        {
            return RoadWorld.Child(road.Content, name);
        }

        // A scrolling list as its prefab is: a clip panel with a spring and a drag component,
        // and the content under it.
        public GameObject ListPrefab()
        {
            GameObject list = road.Make("ListPrefab");
            list.AddComponent<UIWidgetPanel>();
            list.AddComponent<SpringPosition>().enabled = false;
            list.AddComponent<UIScrollArea>();
            RoadWorld.Child(list, "Grid");
            return list;
        }

        public string Names(List<GameObject> entries)
        {
            var names = new List<string>();
            foreach (GameObject e in entries)
                names.Add(e.name);
            return string.Join(" ", names.ToArray());
        }

        public void Dispose()
        {
            road.Dispose();
        }
    }
}
