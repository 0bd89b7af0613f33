// How a stat's amount applies: a plain number or a percentage.
public enum StatModifier
{
    Added = 0,
    Percent = 1,
}
