namespace KestoEngine
{
    // The last error the ad service reported; made and filled by the engine.
    public sealed class ADError
    {
#pragma warning disable 649
        private int m_Code;
        private string m_Description;
        private string m_Reason;
#pragma warning restore 649

        public ADError()
        {
        }

        public int code
        {
            get { return m_Code; }
        }

        // Empty when the service gave none.
        public string description
        {
            get { return m_Description; }
        }

        // Empty when the service gave none.
        public string reason
        {
            get { return m_Reason; }
        }
    }
}
