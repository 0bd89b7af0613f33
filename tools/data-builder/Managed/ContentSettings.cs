// The global settings of the built game; the tool writes them into the global managers.
public sealed class ContentSettings
{
    // The game's name: the window's title and the name of its user folders (its saves,
    // preferences and caches). Games that set none share the folders of "Kesto Game".
    public string productName = "Kesto Game";
    // Names the game's user folders had before (a renamed game): the player moves them to the
    // game's folders once, at the first start that finds no folders of the game's name.
    public string[] formerUserFolders = new string[0];
    // The screen the game is made for, in pixels (portrait by default), kept in the player
    // settings; the player does not size its screen by it: the screen is the simulated phone's
    // main screen (-devicesettings, 640 x 960 pixels by default).
    public int screenWidth = 640;
    public int screenHeight = 960;
    // The OpenGL ES device the player makes: 1 for OpenGL ES 2.0, 0 for OpenGL ES 1.1.
    public int targetGlesGraphics = 1;
    // User tags, in order, and names of the user layers 8 to 31 (null or empty: unnamed).
    public string[] tags = new string[0];
    public string[] layers = new string[24];
}
