using KestoEngine;

namespace KestoEngineTests
{
    // Steps of the native cursor test, which checks the engine's cursor state after each.
    public class CursorScenario
    {
        static Texture2D s_Texture;

        public static int SetWithoutHotspot()
        {
            s_Texture = new Texture2D(16, 16);
            Cursor.SetCursor(s_Texture, CursorMode.Auto);
            return s_Texture.GetInstanceID();
        }

        public static void SetWithHotspot()
        {
            Cursor.SetCursor(s_Texture, new Vector2(3.0f, 4.5f), CursorMode.ForceSoftware);
        }

        public static void SetNone()
        {
            Cursor.SetCursor(null, new Vector2(9.0f, 9.0f), CursorMode.Auto);
        }
    }
}
