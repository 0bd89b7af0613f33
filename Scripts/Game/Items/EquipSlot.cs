// The slot an item is worn in; the names are shown in tooltips.
public enum EquipSlot
{
    None = 0,
    Head = 1,
    Shoulders = 2,
    Chest = 3,
    Hands = 4,
    Legs = 5,
    Feet = 6,
    Weapon = 7,
    Shield = 8,
}
