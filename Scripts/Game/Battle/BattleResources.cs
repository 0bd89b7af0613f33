// Resource paths of the battle page's helper prefabs.
public static class BattleResources
{
    public const string MarkerPrefab = "Battle/TapMarker";
    public const string GridPrefab = "Battle/TapGrid";
    public const string ResultPrefab = "Battle/ResultPanel";
    public const string FusionPrefab = "Battle/FusionPanel";
}
