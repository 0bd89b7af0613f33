// The global settings of the built game; the tool writes them into the global managers.
public sealed class ContentSettings
{
    public string productName = "Kesto Game";
    // The screen the game is made for, in pixels (portrait by default).
    public int screenWidth = 640;
    public int screenHeight = 960;
    // The OpenGL ES device the player makes: 1 for OpenGL ES 2.0, 0 for OpenGL ES 1.1.
    public int targetGlesGraphics = 1;
    // User tags, in order, and names of the user layers 8 to 31 (null or empty: unnamed).
    public string[] tags = new string[0];
    public string[] layers = new string[24];
}
