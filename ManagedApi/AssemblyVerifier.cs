using System;
using System.Collections.Generic;
using System.Collections.ObjectModel;
using System.IO;
using System.Reflection;
using System.Security;
using System.Security.Cryptography;

namespace KestoEngine
{
    // Loads assemblies from bytes only when they carry a valid strong-name signature made with
    // one of the allowed public keys. The signature is checked over the bytes before anything is
    // loaded; a signature that merely matches the assembly's own key proves integrity, not trust,
    // so with no allowed key (the default) every image is refused.
    public static class AssemblyVerifier
    {
        const string kKeyTokenFormat = "{0:x2}{1:x2}{2:x2}{3:x2}{4:x2}{5:x2}{6:x2}{7:x2}";
        const string kFixedTypeName = "KestoEngineInternal.TrustedEntries";
        const string kFixedAssemblyName = "KestoEngine";
        const string kFixedTypeMissing = "The trusted entry type was not found.";
        const string kMethodMissing = "No method ";

        // The header before the key blob in an assembly's public key: signature and hash
        // algorithm ids and the blob size, four bytes each.
        const int kPublicKeyHeaderSize = 12;

        static readonly List<Assembly> s_Verified = new List<Assembly>();
        static readonly List<byte[]> s_AllowedPublicKeys = new List<byte[]>();

        public static ReadOnlyCollection<Assembly> verifiedAssemblies
        {
            get { return s_Verified.AsReadOnly(); }
        }

        // Allows assemblies signed with this public key (as AssemblyName.GetPublicKey gives it).
        public static void AllowPublicKey(byte[] publicKey)
        {
            if (publicKey == null || publicKey.Length == 0)
                throw new ArgumentException("The public key is empty.");
            s_AllowedPublicKeys.Add((byte[])publicKey.Clone());
        }

        public static void ClearAllowedPublicKeys()
        {
            s_AllowedPublicKeys.Clear();
        }

        // Null unless the image is signed with an allowed key and its name carries that key.
        public static Assembly LoadAndVerifyAssembly(byte[] image)
        {
            if (image == null || image.Length == 0)
                return null;
            // The bytes checked are the bytes loaded, whatever the caller does with its array.
            byte[] copy = (byte[])image.Clone();
            byte[] signingKey = FindAllowedSigningKey(copy);
            if (signingKey == null)
                return null;
            Assembly assembly = Assembly.Load(copy);
            byte[] declaredKey = assembly.GetName().GetPublicKey();
            if (!SameBytes(declaredKey, signingKey))
                return null;
            s_Verified.Add(assembly);
            return assembly;
        }

        public static string FormatKeyToken(byte[] token)
        {
            if (token == null || token.Length < 8)
                return "";
            object[] bytes = new object[8];
            for (int i = 0; i < 8; ++i)
                bytes[i] = token[i];
            return string.Format(kKeyTokenFormat, bytes);
        }

        public static MethodInfo GetFixedTypeMethod(string methodName)
        {
            Type type = FindTypeInAssembly(kFixedTypeName, kFixedAssemblyName);
            if (type == null)
                throw new SecurityException(kFixedTypeMissing);
            MethodInfo method = type.GetMethod(methodName);
            if (method == null)
                throw new SecurityException(kMethodMissing + methodName);
            return method;
        }

        public static Type FindTypeInAssembly(string typeName, string assemblyName)
        {
            try
            {
                return Assembly.Load(assemblyName).GetType(typeName);
            }
            catch (Exception)
            {
                return null;
            }
        }

        // These vouch for nothing, so they refuse.
        public static bool IsTrustedSource(object source, object image)
        {
            return false;
        }

        public static bool IsTrustedAccess(object caller, object target, object member)
        {
            return false;
        }

        static byte[] FindAllowedSigningKey(byte[] image)
        {
            foreach (byte[] key in s_AllowedPublicKeys)
            {
                if (SignatureVerifies(image, key))
                    return key;
            }
            return null;
        }

        // Malformed images and keys make the strong-name code throw; they count as not verified.
        static bool SignatureVerifies(byte[] image, byte[] publicKey)
        {
            try
            {
                using (RSACryptoServiceProvider rsa = new RSACryptoServiceProvider())
                {
                    RSAParameters parameters;
                    if (!ReadPublicKey(publicKey, out parameters))
                        return false;
                    rsa.ImportParameters(parameters);
                    using (MemoryStream stream = new MemoryStream(image, false))
                        return StrongNameVerify(rsa, stream);
                }
            }
            catch (Exception)
            {
                return false;
            }
        }

        // The class library's strong-name verifier, reached by name because the engine assembly
        // does not reference its library at build time.
        static bool StrongNameVerify(RSA rsa, Stream stream)
        {
            Type strongName = Type.GetType("Mono.Security.StrongName, Mono.Security", false);
            if (strongName == null)
                return false;
            object verifier = Activator.CreateInstance(strongName, new object[] { rsa });
            MethodInfo verify = strongName.GetMethod("Verify", new Type[] { typeof(Stream) });
            if (verify == null)
                return false;
            return (bool)verify.Invoke(verifier, new object[] { stream });
        }

        // An RSA public key blob after the 12-byte header: the key type 6 (public), version 2,
        // two reserved bytes, the algorithm id, then "RSA1", the bit length, the exponent and the
        // modulus, little-endian.
        static bool ReadPublicKey(byte[] key, out RSAParameters parameters)
        {
            parameters = new RSAParameters();
            int b = kPublicKeyHeaderSize;
            if (key == null || key.Length < b + 20)
                return false;
            if (key[b] != 6 || key[b + 1] != 2)
                return false;
            if (key[b + 8] != (byte)'R' || key[b + 9] != (byte)'S' || key[b + 10] != (byte)'A' || key[b + 11] != (byte)'1')
                return false;
            int bits = BitConverter.ToInt32(key, b + 12);
            if (bits <= 0 || bits % 8 != 0 || bits > 16384)
                return false;
            int modulusLength = bits / 8;
            if (key.Length < b + 20 + modulusLength)
                return false;

            uint exponent = BitConverter.ToUInt32(key, b + 16);
            int exponentLength = exponent > 0xFFFFFF ? 4 : exponent > 0xFFFF ? 3 : exponent > 0xFF ? 2 : 1;
            byte[] e = new byte[exponentLength];
            for (int i = 0; i < exponentLength; ++i)
                e[exponentLength - 1 - i] = (byte)(exponent >> (8 * i));
            byte[] modulus = new byte[modulusLength];
            for (int i = 0; i < modulusLength; ++i)
                modulus[i] = key[b + 20 + modulusLength - 1 - i];
            parameters.Exponent = e;
            parameters.Modulus = modulus;
            return true;
        }

        static bool SameBytes(byte[] a, byte[] b)
        {
            if (a == null || b == null || a.Length != b.Length)
                return false;
            for (int i = 0; i < a.Length; ++i)
            {
                if (a[i] != b[i])
                    return false;
            }
            return true;
        }
    }
}
