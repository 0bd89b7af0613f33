#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include "Platform/NetworkKit/Handshake.h"

namespace NetworkKit
{
const size_t kPasswordKeyBytes = 32;

// What deriving a password's key costs with the memory-hard hash: its passes and its memory.
// Both ends of a connection must use the same cost; it never travels on the wire.
struct PasswordHashCost
{
    uint64_t opsLimit = 0;
    size_t memLimit = 0;

    // The interactive limits: the default of every peer.
    static PasswordHashCost Interactive();
    // The least the hash accepts, for tests only.
    static PasswordHashCost Minimum();
};

// The key a password stands for under a salt, derived on a thread of its own so that no frame
// waits for it, not even when this is destroyed first: the thread keeps what it works on. The copy
// of the password is wiped once the key is made, the key once both are done with it.
class PasswordKeyDerivation
{
public:
    PasswordKeyDerivation(const std::string& password, const uint8_t salt[kPasswordSaltBytes], const PasswordHashCost& cost);
    PasswordKeyDerivation(const PasswordKeyDerivation&) = delete;
    PasswordKeyDerivation& operator=(const PasswordKeyDerivation&) = delete;

    const uint8_t* GetSalt() const { return m_Job->salt; }
    bool IsDone() const { return m_Job->state.load(std::memory_order_acquire) != kRunning; }
    // The key once done; null while running or when the hash failed (out of memory).
    const uint8_t* GetKey() const { return m_Job->state.load(std::memory_order_acquire) == kDerived ? m_Job->key : nullptr; }

private:
    enum State { kRunning, kDerived, kFailed };
    struct Job
    {
        std::string password;
        uint8_t salt[kPasswordSaltBytes] = {};
        uint8_t key[kPasswordKeyBytes] = {};
        std::atomic<int> state{ kRunning };
        ~Job();
    };
    static void Run(Job& job, const PasswordHashCost& cost);

    std::shared_ptr<Job> m_Job;
};

// What a password proof is bound to: the key exchange of one connection.
struct HandshakeTranscript
{
    uint8_t serverKey[kHandshakeKeyBytes] = {};
    uint8_t clientKey[kHandshakeKeyBytes] = {};
    uint8_t nonce[kHandshakeNonceBytes] = {};
    uint8_t salt[kPasswordSaltBytes] = {};
};

// Overwrites the text's bytes before emptying it.
void WipePassword(std::string& text);
// Compares two passwords in time that does not depend on where they differ.
bool PasswordsMatch(const std::string& a, const std::string& b);

enum ProofRole : uint8_t { kClientProof = 1, kServerProof = 2 };

// The keyed hash of the transcript under the password's key; the role keeps the client's proof
// from being sent back as the server's.
void MakePasswordProof(const uint8_t key[kPasswordKeyBytes], ProofRole role, const HandshakeTranscript& transcript,
    uint8_t proof[kHandshakeProofBytes]);
} // namespace NetworkKit
