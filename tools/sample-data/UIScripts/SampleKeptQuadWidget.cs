using KestoEngine;

// A sample quad that keeps the material its script gave it while it is disabled, for quads whose
// objects are switched off and on again.
public class SampleKeptQuadWidget : SampleQuadWidget
{
    public override bool retainMaterial { get { return true; } }
}
