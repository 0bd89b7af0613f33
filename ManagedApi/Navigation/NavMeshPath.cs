using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // A path over the navigation mesh. The object owns its native record: made by the
    // constructor, freed by the finalizer.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class NavMeshPath
    {
        internal IntPtr m_Ptr;
        internal Vector3[] m_corners;

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern NavMeshPath();

        ~NavMeshPath()
        {
            DestroyNavMeshPath();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void DestroyNavMeshPath();

        public Vector3[] corners
        {
            get
            {
                CalculateCorners();
                return m_corners;
            }
        }

        void CalculateCorners()
        {
            if (m_corners == null)
                m_corners = CalculateCornersInternal();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Vector3[] CalculateCornersInternal();

        public void ClearCorners()
        {
            ClearCornersInternal();
            m_corners = null;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void ClearCornersInternal();

        public extern NavMeshPathStatus status
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
