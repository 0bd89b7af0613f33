using System.Reflection;
using KestoEngine;

// Behaviours that name each other, and atlases whose stored redirects run in loops (set past the
// setter, as damaged or hand-made data would hold them).
public static class CyclesContent
{
    static void StoreRedirect(UISpriteAtlas atlas, UISpriteAtlas target)
    {
        typeof(UISpriteAtlas).GetField("mRedirect", BindingFlags.Instance | BindingFlags.NonPublic).SetValue(atlas, target);
    }

    static UISpriteAtlas Atlas(string name)
    {
        return new GameObject(name).AddComponent<UISpriteAtlas>();
    }

    public static void Build(ContentBuilder content)
    {
        content.Scene("Main");
        Pair x = new GameObject("X").AddComponent<Pair>();
        Pair y = new GameObject("Y").AddComponent<Pair>();
        Pair z = new GameObject("Z").AddComponent<Pair>();
        x.other = y;
        y.other = x;
        z.other = z;

        UISpriteAtlas a = Atlas("A"), b = Atlas("B");
        StoreRedirect(a, b);
        StoreRedirect(b, a);
        UISpriteAtlas c = Atlas("C"), d = Atlas("D"), e = Atlas("E");
        StoreRedirect(c, d);
        StoreRedirect(d, e);
        StoreRedirect(e, c);
        UISpriteAtlas f = Atlas("F"), g = Atlas("G");
        UISpriteAtlas.Sprite sprite = new UISpriteAtlas.Sprite();
        sprite.name = "in f";
        f.spriteList.Add(sprite);
        StoreRedirect(g, f);

        AtlasProbe probe = new GameObject("Probe").AddComponent<AtlasProbe>();
        probe.atlases = new UISpriteAtlas[] { a, b, c, d, e, f, g };
    }
}
