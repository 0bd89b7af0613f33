using KestoEngine;

// Always sliced.
public class UISlicedSpriteWidget : UISpriteWidget
{
    public override SpriteType type { get { return SpriteType.Sliced; } set { base.type = value; } }
}
