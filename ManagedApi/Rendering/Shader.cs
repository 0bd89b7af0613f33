namespace KestoEngine
{
    // A shader asset: the programs and states materials draw with.
    public sealed class Shader : Object
    {
    }
}
