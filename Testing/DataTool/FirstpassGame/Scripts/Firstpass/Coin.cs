using KestoEngine;
// A coin of some worth, in a folder named Firstpass, which compiles with the game's other scripts.
public class Coin : MonoBehaviour
{
    public int worth = 1;
}
