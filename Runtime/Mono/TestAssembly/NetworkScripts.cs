using System;
using System.Globalization;
using KestoEngine;

// Scripts whose state network views pack: one routine writes on the sending peer and reads on
// the receiving one, and logs what it wrote or read.
namespace KestoScripts
{
    public class NetworkStateScript : MonoBehaviour
    {
        public static int s_Count = 7;
        public static bool s_Throw;
        static BitStream s_Kept;

        int count;
        float speed;
        Vector3 place;
        string label = "";
        bool flag;

        public static void Configure(int count, bool raise)
        {
            s_Count = count;
            s_Throw = raise;
        }

        // Whether the last stream handed to a script is unusable now.
        public static bool KeptStreamIsDetached()
        {
            try
            {
                return s_Kept.isReading == s_Kept.isWriting;
            }
            catch (NullReferenceException)
            {
                return true;
            }
        }

        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            s_Kept = stream;
            if (stream.isWriting)
            {
                count = s_Count;
                speed = 2.5f;
                place = new Vector3(1, 2, 3);
                label = "hello";
                flag = true;
            }
            stream.Serialize(ref count);
            stream.Serialize(ref speed);
            stream.Serialize(ref place);
            stream.Serialize(ref label);
            stream.Serialize(ref flag);
            ScriptLog.Add(string.Format(CultureInfo.InvariantCulture, "{0} {1} {2} {3} {4} {5} {6}", stream.isReading ? "read" : "wrote", gameObject.name,
                count, speed, place.ToString(), label, flag));
            if (s_Throw)
                throw new InvalidOperationException("state failed");
        }
    }

    // A remote call with the info last; logs what it got.
    public class NetworkCallScript : MonoBehaviour
    {
        [RPC]
        void Greet(string text, int number, NetworkMessageInfo info)
        {
            ScriptLog.Add("Greet " + text + " " + number.ToString(CultureInfo.InvariantCulture));
        }

        // Throws on whatever it is given.
        [RPC]
        void Fail(int number)
        {
            throw new InvalidOperationException("call failed " + number.ToString(CultureInfo.InvariantCulture));
        }
    }

    // Takes the stream alone.
    public class NetworkStreamOnlyScript : MonoBehaviour
    {
        int count = 3;

        void OnSerializeNetworkView(BitStream stream)
        {
            if (stream.isWriting)
                count += 4;
            stream.Serialize(ref count);
            ScriptLog.Add((stream.isReading ? "read " : "wrote ") + count);
        }
    }
}
