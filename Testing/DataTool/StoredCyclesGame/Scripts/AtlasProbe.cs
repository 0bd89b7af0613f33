using KestoEngine;

// Each atlas's redirect once the loaded ones have awoken, and a lookup through each.
public class AtlasProbe : MonoBehaviour
{
    public UISpriteAtlas[] atlases;

    void Start()
    {
        string line = "atlases:";
        foreach (UISpriteAtlas atlas in atlases)
            line += " " + atlas.name + "->" + (atlas.redirect == null ? "none" : atlas.redirect.name) +
                (atlas.FindSprite("in f") != null ? " finds" : "");
        int loops = 0;
        foreach (UISpriteAtlas atlas in atlases)
        {
            UISpriteAtlas step = atlas.redirect;
            for (int i = 0; i < atlases.Length && step != null && step != atlas; ++i)
                step = step.redirect;
            if (step == atlas)
                ++loops;
        }
        Debug.Log(line + "; loops left " + loops);
    }
}
