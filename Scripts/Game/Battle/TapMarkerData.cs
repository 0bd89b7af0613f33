using System.Collections;

// A tap marker's description, read from the table the battle fills; each entry must have the
// exact type (another type fails with the runtime's cast error).
public class TapMarkerData
{
    public const string KindKey = GameNames.MarkerKindKey;
    public const string VariantKey = GameNames.MarkerVariantKey;
    // The same text as the tween kit's target-position key.
    public const string StartCellKey = "place";
    public const string MovesKey = "moves";
    public const string EndCellKey = "endCell";
    public const string MoveValueKey = "moveValue";
    public const string LifetimeKey = "lifetime";

    public int kind;
    public int variant;
    public int startCell;
    public bool moves;
    public int endCell;
    public float moveValue;
    public float lifetime;

    public TapMarkerData(Hashtable table)
    {
        kind = (int)table[KindKey];
        variant = (int)table[VariantKey];
        startCell = (int)table[StartCellKey];
        moves = (bool)table[MovesKey];
        endCell = (int)table[EndCellKey];
        moveValue = (float)table[MoveValueKey];
        lifetime = (float)table[LifetimeKey];
    }

    // The table of a turn's markers, the kind and variant left to the odds.
    public static Hashtable FromTurn(TurnData turn, int startCell, int endCell)
    {
        Hashtable table = new Hashtable();
        table[StartCellKey] = startCell;
        table[MovesKey] = turn.moving;
        table[EndCellKey] = endCell;
        table[MoveValueKey] = turn.moveValue;
        table[LifetimeKey] = turn.lifetime;
        return table;
    }
}
