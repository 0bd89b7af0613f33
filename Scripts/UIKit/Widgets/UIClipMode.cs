// How a draw batch clips its panel's quads. Hard and Alpha select the same shader variant.
public enum UIClipMode
{
    None = 0,
    Hard = 1,
    Alpha = 2,
    Soft = 3,
}
