using System.Runtime.InteropServices;
using KestoEngine.SocialPlatforms.Impl;

namespace KestoEngine.SocialPlatforms.GameCenter
{
    // One player as the native Game Center layer fills it; native code takes the field offsets
    // from this struct when the domain loads.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        public string m_UserName;
        public string m_UserID;
        public int m_IsFriend;
        public Texture2D m_Image;

        public PlayerProfile ToPlayerProfile()
        {
            return new PlayerProfile(m_UserName, m_UserID, m_IsFriend == 1, PlayerState.Offline, m_Image);
        }

        public void AddToProfileArray(ref PlayerProfile[] array, int number)
        {
            if (array == null || number < 0 || number >= array.Length)
            {
                SocialLog.Log("Index number " + number + " higher than the profile array size, user data not stored");
                return;
            }
            array[number] = ToPlayerProfile();
        }
    }
}
