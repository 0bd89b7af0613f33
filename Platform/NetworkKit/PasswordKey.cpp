/*
 * Derives the key a password stands for under a salt and builds the keyed proof that ties this key
 * to one connection's key exchange. The constructor fills a shared job and hands it to a detached
 * thread, or runs it in place when no thread starts. Run publishes the outcome through the job's
 * atomic state, which IsDone and GetKey read. Copies of passwords, keys and hashes are overwritten
 * once they have served.
 */
#include "Platform/NetworkKit/PasswordKey.h"

#include <cstring>
#include <sodium.h>
#include <thread>

namespace NetworkKit
{
static_assert(kPasswordSaltBytes == crypto_pwhash_SALTBYTES, "salt size");
static_assert(kHandshakeProofBytes == crypto_generichash_BYTES, "proof size");

PasswordHashCost PasswordHashCost::Interactive()
{
    PasswordHashCost cost;
    cost.opsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    cost.memLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    return cost;
}

PasswordHashCost PasswordHashCost::Minimum()
{
    PasswordHashCost cost;
    cost.opsLimit = crypto_pwhash_OPSLIMIT_MIN;
    cost.memLimit = crypto_pwhash_MEMLIMIT_MIN;
    return cost;
}

PasswordKeyDerivation::PasswordKeyDerivation(const std::string& password, const uint8_t salt[kPasswordSaltBytes], const PasswordHashCost& cost)
    : m_Job(std::make_shared<Job>())
{
    m_Job->password = password;
    memcpy(m_Job->salt, salt, kPasswordSaltBytes);
    try
    {
        // The thread holds its own shared_ptr and its own copy of the cost, so Run does not depend
        // on this object or the caller's cost living on.
        std::thread([job = m_Job, cost] { Run(*job, cost); }).detach();
    }
    catch (...)
    {
        // No thread to be had: the key is made here, at the cost of one frame.
        Run(*m_Job, cost);
    }
}

PasswordKeyDerivation::Job::~Job()
{
    WipePassword(password);
    sodium_memzero(key, sizeof(key));
}

void PasswordKeyDerivation::Run(Job& job, const PasswordHashCost& cost)
{
    // sodium_init returns 1 when the library is already initialised, so anything from 0 up counts
    // as ready.
    const bool derived = sodium_init() >= 0
        && crypto_pwhash(job.key, sizeof(job.key), job.password.data(), job.password.size(), job.salt, cost.opsLimit, cost.memLimit,
               crypto_pwhash_ALG_ARGON2ID13) == 0;
    WipePassword(job.password);
    // The key is written before this release store and GetKey loads with acquire, so a reader that
    // sees kDerived also sees the whole key.
    job.state.store(derived ? kDerived : kFailed, std::memory_order_release);
}

void WipePassword(std::string& text)
{
    sodium_memzero(text.data(), text.size());
    text.clear();
}

bool PasswordsMatch(const std::string& a, const std::string& b)
{
    // Hashing first gives both sides 32 bytes whatever their lengths, as the constant-time
    // crypto_verify_32 needs.
    uint8_t hashA[crypto_generichash_BYTES], hashB[crypto_generichash_BYTES];
    crypto_generichash(hashA, sizeof(hashA), reinterpret_cast<const uint8_t*>(a.data()), a.size(), nullptr, 0);
    crypto_generichash(hashB, sizeof(hashB), reinterpret_cast<const uint8_t*>(b.data()), b.size(), nullptr, 0);
    const bool match = crypto_verify_32(hashA, hashB) == 0;
    sodium_memzero(hashA, sizeof(hashA));
    sodium_memzero(hashB, sizeof(hashB));
    return match;
}

void MakePasswordProof(const uint8_t key[kPasswordKeyBytes], ProofRole role, const HandshakeTranscript& transcript,
    uint8_t proof[kHandshakeProofBytes])
{
    static const uint8_t kContext[] = "kesto network password proof";
    crypto_generichash_state state;
    crypto_generichash_init(&state, key, kPasswordKeyBytes, kHandshakeProofBytes);
    // The terminating zero is left out. Both ends must feed the same fields in the same order, or
    // their proofs differ.
    crypto_generichash_update(&state, kContext, sizeof(kContext) - 1);
    const uint8_t roleByte = role;
    crypto_generichash_update(&state, &roleByte, 1);
    crypto_generichash_update(&state, transcript.serverKey, sizeof(transcript.serverKey));
    crypto_generichash_update(&state, transcript.clientKey, sizeof(transcript.clientKey));
    crypto_generichash_update(&state, transcript.nonce, sizeof(transcript.nonce));
    crypto_generichash_update(&state, transcript.salt, sizeof(transcript.salt));
    crypto_generichash_final(&state, proof, kHandshakeProofBytes);
    sodium_memzero(&state, sizeof(state));
}
} // namespace NetworkKit
