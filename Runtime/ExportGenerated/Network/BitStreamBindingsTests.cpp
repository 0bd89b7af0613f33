/*
 * Runs the managed BitStreamTests class on real state packers over a wire in memory. The managed
 * side drives it through a small probe: it asks for a writer, serializes, asks for a reader and
 * reads the same bits back. All probe calls share one static wire, and asking for the next side
 * closes the round before it, which is when the states of a delta stream move on.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/ExportGenerated/Network/BitStreamBindings.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Network/StatePacker.h"

namespace
{
// One wire: a round's writer packs into it, the round's reader reads it back. Each side of a
// delta round packs against the state it recorded in its last finished round.
struct ProbeWire
{
    // The packer is declared after the wire and the states it is built over, so it is destroyed
    // before them.
    NetworkKit::BitStream wire;
    std::vector<uint8_t> writerState, readerState, newState;
    std::unique_ptr<StatePacker> packer;
    bool delta = false;
    uint32_t stream = 0;

    void Detach()
    {
        // A handle of 0 means that no stream is out.
        if (stream != 0)
        {
            DetachScriptingBitStream(mono_gchandle_get_target(stream));
            mono_gchandle_free(stream);
            stream = 0;
        }
    }
    MonoObject* Begin(bool reading)
    {
        // The old stream must lose its address before the reset below destroys the packer it
        // points to.
        Detach();
        packer.reset(new StatePacker(wire, reading ? readerState.data() : writerState.data(), reading ? readerState.size() : writerState.size(),
            delta ? &newState : nullptr, reading));
        MonoObject* managed = CreateScriptingBitStream(*packer);
        // The handle keeps the managed stream alive, so Detach can still find it when the script
        // has dropped it.
        stream = mono_gchandle_new(managed, false);
        return managed;
    }
    // The round just read becomes the reader's state.
    void FinishReading()
    {
        // Only a delta read that ended well is recorded; after a failed one the reader keeps its
        // earlier state.
        if (packer != nullptr && packer->IsReading() && delta && packer->IsOk())
            readerState.swap(newState);
        newState.clear();
    }
};

ProbeWire& Wire()
{
    static ProbeWire wire;
    return wire;
}

void Probe_Reset()
{
    ProbeWire& w = Wire();
    // The stream goes first, then the packer, and last the buffers the packer was using.
    w.Detach();
    w.packer.reset();
    w.wire.Reset();
    w.writerState.clear();
    w.readerState.clear();
    w.newState.clear();
}

MonoObject* Probe_Writer(MonoBoolean delta)
{
    ProbeWire& w = Wire();
    // Must come before the delta flag changes, because it tests the flag of the round that is
    // ending.
    w.FinishReading();
    w.delta = delta != 0;
    w.wire.Reset();
    return w.Begin(false);
}

MonoObject* Probe_Reader()
{
    ProbeWire& w = Wire();
    // A delta write is recorded when the reader is asked for. A second reader in a row finds a
    // reading packer and skips this, so it rereads the same bits against the same states.
    if (w.packer != nullptr && w.packer->IsWriting() && w.delta)
        w.writerState.swap(w.newState);
    w.newState.clear();
    w.wire.SetReadOffset(0);
    return w.Begin(true);
}

MonoBoolean Probe_Changed() { return Wire().packer != nullptr && Wire().packer->HasChanged(); }
MonoBoolean Probe_Ok() { return Wire().packer != nullptr && Wire().packer->IsOk(); }
int Probe_BitsUsed() { return int(Wire().wire.GetNumberOfBitsUsed()); }

bool RegisterProbe()
{
    const InternalCallEntry entries[] = {
        { "KestoEngineTests.BitStreamProbe::Reset", (const void*)&Probe_Reset },
        { "KestoEngineTests.BitStreamProbe::Writer", (const void*)&Probe_Writer },
        { "KestoEngineTests.BitStreamProbe::Reader", (const void*)&Probe_Reader },
        { "KestoEngineTests.BitStreamProbe::Changed", (const void*)&Probe_Changed },
        { "KestoEngineTests.BitStreamProbe::Ok", (const void*)&Probe_Ok },
        { "KestoEngineTests.BitStreamProbe::BitsUsed", (const void*)&Probe_BitsUsed },
    };
    bool ok = true;
    // The registration stands before the &&, so one failure does not stop the later entries.
    for (const InternalCallEntry& entry : entries)
        ok = RegisterInternalCall(entry.name, entry.function) && ok;
    return ok;
}

// Added before the runtime starts.
const bool s_Registered = (AddBitStreamBindingsRegistration(), AddInternalCallRegistration(RegisterProbe), true);

// The stream wrappers need the common classes, which the script components rebuild.
TEST(ManagedTests, BitStreamTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
    ScriptingTests::RunManagedTestClass("BitStreamTests");
    // The wire is static and outlives the test, so its handle and packer are let go here.
    Probe_Reset();
}
} // namespace
