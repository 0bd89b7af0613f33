using KestoEngine;

// Always tiled.
public class UITiledSpriteWidget : UISlicedSpriteWidget
{
    public override SpriteType type { get { return SpriteType.Tiled; } set { base.type = value; } }
}
