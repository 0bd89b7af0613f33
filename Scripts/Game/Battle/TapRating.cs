// The rating of a tap by the elapsed fraction of the marker's life: a label and a multiplier.
public class TapRating
{
    public const string FirstText = "Great";
    public const string SecondText = "Good";
    public const string ThirdText = "Fair";
    public const string MissText = "Miss";

    public string label;
    public float multiplier;

    public string Label { get { return label; } set { label = value; } }
    public float Multiplier { get { return multiplier; } set { multiplier = value; } }

    // Not a number compares false everywhere, so it falls to the miss.
    public TapRating(float fraction)
    {
        if (fraction < 0.25f) { label = FirstText; multiplier = 1.2f; }
        else if (fraction < 0.75f) { label = SecondText; multiplier = 1.0f; }
        else if (fraction < 1.0f) { label = ThirdText; multiplier = 0.8f; }
        else { label = MissText; multiplier = 0.0f; }
    }
}
