using System;
using System.IO;
using System.Reflection;
using System.Security;
using KestoEngine;

namespace KestoEngineTests
{
    // The class library's Mono.Security.dll is strong-name signed with its own key, which makes
    // it a signed image to test with; the engine assembly is unsigned.
    public class AssemblyVerifierTests
    {
        static string ManagedFile(string name)
        {
            return Path.Combine(Path.GetDirectoryName(typeof(Vector3).Assembly.Location), name);
        }

        static byte[] SignedImage() { return File.ReadAllBytes(ManagedFile("Mono.Security.dll")); }
        static byte[] SigningKey() { return AssemblyName.GetAssemblyName(ManagedFile("Mono.Security.dll")).GetPublicKey(); }

        public static void TestNothingIsTrustedByDefault()
        {
            AssemblyVerifier.ClearAllowedPublicKeys();
            int before = AssemblyVerifier.verifiedAssemblies.Count;
            Check.Equal(null, AssemblyVerifier.LoadAndVerifyAssembly(SignedImage()), "validly signed, but by a key nobody allowed");
            Check.Equal(null, AssemblyVerifier.LoadAndVerifyAssembly(File.ReadAllBytes(ManagedFile("KestoEngine.dll"))), "unsigned");
            Check.Equal(null, AssemblyVerifier.LoadAndVerifyAssembly(null), "null");
            Check.Equal(null, AssemblyVerifier.LoadAndVerifyAssembly(new byte[0]), "empty");
            Check.Equal(before, AssemblyVerifier.verifiedAssemblies.Count, "nothing entered the list");
            Check.False(AssemblyVerifier.IsTrustedSource(null, null), "two-argument predicate");
            Check.False(AssemblyVerifier.IsTrustedAccess(null, null, null), "three-argument predicate");
        }

        public static void TestOnlyAllowedKeysWithValidSignaturesPass()
        {
            try
            {
                AssemblyVerifier.ClearAllowedPublicKeys();
                AssemblyVerifier.AllowPublicKey(SigningKey());
                int before = AssemblyVerifier.verifiedAssemblies.Count;

                // Untrusted bytes of every kind are refused before anything is loaded.
                byte[] signed = SignedImage();
                byte[] tampered = (byte[])signed.Clone();
                tampered[tampered.Length / 2] ^= 0x40;
                byte[] truncated = new byte[signed.Length / 3];
                Array.Copy(signed, truncated, truncated.Length);
                byte[] garbage = new byte[4096];
                new System.Random(7).NextBytes(garbage);
                byte[][] refused = { tampered, truncated, garbage, new byte[] { 0x4D, 0x5A }, File.ReadAllBytes(ManagedFile("KestoEngine.dll")) };
                for (int i = 0; i < refused.Length; ++i)
                    Check.Equal(null, AssemblyVerifier.LoadAndVerifyAssembly(refused[i]), "refused image " + i);
                Check.Equal(before, AssemblyVerifier.verifiedAssemblies.Count, "refused images stay out of the list");

                Assembly loaded = AssemblyVerifier.LoadAndVerifyAssembly(signed);
                Check.True(loaded != null, "signed by an allowed key");
                Check.Equal("Mono.Security", loaded.GetName().Name);
                Check.Equal(before + 1, AssemblyVerifier.verifiedAssemblies.Count, "entered the list");
                Check.True(object.ReferenceEquals(loaded, AssemblyVerifier.verifiedAssemblies[before]), "the one returned");

                // A key that is not a well-formed RSA key verifies nothing.
                AssemblyVerifier.ClearAllowedPublicKeys();
                byte[] broken = SigningKey();
                broken[20] = (byte)'X';
                AssemblyVerifier.AllowPublicKey(broken);
                Check.Equal(null, AssemblyVerifier.LoadAndVerifyAssembly(signed), "malformed allowed key");
                Check.Throws<ArgumentException>(() => AssemblyVerifier.AllowPublicKey(new byte[0]), "empty key");
            }
            finally
            {
                AssemblyVerifier.ClearAllowedPublicKeys();
            }
        }

        public static void TestTokensAndFixedTypeLookup()
        {
            Check.Equal("", AssemblyVerifier.FormatKeyToken(null));
            Check.Equal("", AssemblyVerifier.FormatKeyToken(new byte[7]), "7 bytes");
            Check.Equal("0738eb9f132ed756", AssemblyVerifier.FormatKeyToken(new byte[] { 0x07, 0x38, 0xEB, 0x9F, 0x13, 0x2E, 0xD7, 0x56, 0xFF }), "9 bytes use the first 8");

            Check.Equal(typeof(Vector3), AssemblyVerifier.FindTypeInAssembly("KestoEngine.Vector3", "KestoEngine"));
            Check.Equal(null, AssemblyVerifier.FindTypeInAssembly("KestoEngine.Vector3", "No.Such.Assembly"), "missing assembly");
            Check.Equal(null, AssemblyVerifier.FindTypeInAssembly("No.Such.Type", "KestoEngine"), "missing type");
            SecurityException e = Check.Throws<SecurityException>(() => AssemblyVerifier.GetFixedTypeMethod("Run"));
            Check.Equal("The trusted entry type was not found.", e.Message);
        }
    }
}
