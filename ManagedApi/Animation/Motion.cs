namespace KestoEngine
{
    // The base of everything a state of an animation can play.
    public class Motion : Object
    {
    }
}
