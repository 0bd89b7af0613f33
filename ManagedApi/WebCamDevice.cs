using System;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // A camera of the device, as WebCamTexture.devices lists it.
    [StructLayout(LayoutKind.Sequential)]
    public struct WebCamDevice
    {
        internal string m_Name;
        internal int m_Flags;

        public string name { get { return m_Name; } }

        // Bit 0 of the flags: the camera faces the user.
        public bool isFrontFacing { get { return (m_Flags & 1) != 0; } }
    }
}
