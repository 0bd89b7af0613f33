using KestoEngine;

// Always filled.
public class UIFilledSpriteWidget : UISpriteWidget
{
    public override SpriteType type { get { return SpriteType.Filled; } set { base.type = value; } }
}
