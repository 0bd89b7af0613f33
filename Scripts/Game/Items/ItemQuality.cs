// An item's quality: the first word of its display name, its stat multiplier and its colour.
public enum ItemQuality
{
    Broken = 0,
    Cursed = 1,
    Damaged = 2,
    Worn = 3,
    Sturdy = 4,
    Polished = 5,
    Improved = 6,
    Crafted = 7,
    Superior = 8,
    Enchanted = 9,
    Epic = 10,
    Legendary = 11,
}
