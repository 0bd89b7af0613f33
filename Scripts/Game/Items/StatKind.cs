// What a stat raises; the names are shown in tooltips. Damage (4) and Armor (6) sort first.
public enum StatKind
{
    Strength = 0,
    Agility = 1,
    Stamina = 2,
    Intellect = 3,
    Damage = 4,
    Crit = 5,
    Armor = 6,
    Luck = 7,
    Speed = 8,
}
