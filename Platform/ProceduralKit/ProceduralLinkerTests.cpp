/*
 * Checks the linker from the outside: the tests push small packages, rename, shuffle, constify or
 * select, then link and open the result with the engine to see what came out. The Linker fixture
 * owns one context and handle and copies linked bytes out of the kit, while a KitRecorder supplies
 * the engine context and keeps the computed textures. UID changes land in a file-wide list that
 * every new Linker clears, so they must be read before another one is made.
 */
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <gtest/gtest.h>

#include "Platform/ProceduralKit/ProceduralKitTestSupport.h"

namespace
{
    struct UIDChange
    {
        unsigned kind;
        uint32_t previous, next;
    };
    std::vector<UIDChange> s_Changes;

    void OnUIDChanged(SubstanceLinkerHandle*, unsigned kind, uint32_t previous, uint32_t next)
    {
        s_Changes.push_back({ kind, previous, next });
    }

    // A 4 x 4 package: a horizontal ramp (10), a checker (11) and a flat colour (12).
    std::vector<uint8_t> RampPackage()
    {
        ProceduralPackageWriter w;
        // The size is given as powers of two: { 2, 2 } means 4 x 4. The last list names the
        // outputs the input alters, here all three.
        w.AddIntInput(1, kSubstanceInputInt2, "$outputsize", { 2, 2 }, { 10, 11, 12 });
        // Alters output 12 alone, which the rename test checks after both UIDs have changed.
        w.AddFloatInput(2, kSubstanceInputFloat, "level", Rgba(0.5f, 0, 0, 0), { 12 });
        w.AddOutput(10, "ramp", w.AddGradient(0, Rgba(0, 0.2f, 1, 1), Rgba(1, 0.8f, 0, 0)), 1);
        w.AddOutput(11, "checker", w.AddChecker(2, 2, Rgba(0, 0, 0, 1), Rgba(1, 1, 1, 1)), 1);
        w.AddOutput(12, "level", w.AddConstant(Rgba(0, 0, 0, 1), 1), 1);
        return w.Write();
    }

    class Linker
    {
    public:
        Linker()
        {
            s_Changes.clear();
            EXPECT_EQ(0, substanceLinkerContextInit(&context, kSubstanceLinkerVersion, kSubstanceLinkerTarget));
            EXPECT_EQ(0, substanceLinkerContextSetCallback(context, kSubstanceCallbackLinkerUIDChanged,
                             reinterpret_cast<SubstanceCallbackFunction>(&OnUIDChanged)));
            EXPECT_EQ(0, substanceLinkerHandleInit(&handle, context));
        }
        ~Linker()
        {
            // The handle goes first, since a context refuses release while one is open.
            EXPECT_EQ(0, substanceLinkerHandleRelease(handle));
            EXPECT_EQ(0, substanceLinkerContextRelease(context));
        }
        int Push(const std::vector<uint8_t>& package)
        {
            return substanceLinkerHandlePushAssemblyMemory(handle, package.data(), package.size());
        }
        std::vector<uint8_t> Link()
        {
            const void* data = nullptr;
            size_t size = 0;
            // A failed link gives an empty vector, which OpenLinked turns into null, so the tests'
            // null checks cover link failures too.
            if (substanceLinkerHandleLink(handle, &data, &size) != 0)
                return {};
            return std::vector<uint8_t>(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        }
        SubstanceLinkerContext* context = nullptr;
        SubstanceLinkerHandle* handle = nullptr;
    };

    // Identity layout: destination channel i takes channel i of the same output, and a = 0, b = 1
    // maps each value to itself. Tests start from it and change single entries.
    SubstanceChannelLayout Layout(uint32_t uid, bool useFloats)
    {
        SubstanceChannelLayout layout = {};
        for (uint32_t i = 0; i < 4; ++i)
            layout.entries[i] = { uid, i, 0.0f, 1.0f };
        layout.useFloats = useFloats ? 1 : 0;
        return layout;
    }

    std::vector<uint32_t> OutputUIDs(SubstanceHandle* handle)
    {
        std::vector<uint32_t> uids;
        SubstanceOutputDesc desc;
        // Indexes rise until the kit refuses one, so the end of the list is the first failing
        // call.
        for (unsigned i = 0; substanceHandleGetOutputDesc(handle, i, &desc) == 0; ++i)
            uids.push_back(desc.outputId);
        return uids;
    }

    std::vector<std::string> InputIdentifiers(SubstanceHandle* handle)
    {
        std::vector<std::string> names;
        SubstanceInputDesc desc;
        // The identifier pointer is valid only while the handle lives, so the text is copied into
        // a string.
        for (unsigned i = 0; substanceHandleGetInputDesc(handle, i, &desc) == 0; ++i)
            names.push_back(desc.identifier);
        return names;
    }
}

TEST(ProceduralLinker, ContextsCheckVersionTargetAndSlots)
{
    SubstanceLinkerContext* linker = nullptr;
    // Engine and linker versions differ (0x10002 and 0x10001), so each init must refuse the
    // other's number.
    EXPECT_NE(0, substanceLinkerContextInit(&linker, kSubstanceEngineVersion, kSubstanceLinkerTarget));
    EXPECT_NE(0, substanceLinkerContextInit(&linker, kSubstanceLinkerVersion, 18));
    ASSERT_EQ(0, substanceLinkerContextInit(&linker, kSubstanceLinkerVersion, kSubstanceLinkerTarget));
    // The malloc slot belongs to the engine context; the linker context must not take it.
    EXPECT_NE(0, substanceLinkerContextSetCallback(linker, kSubstanceCallbackMalloc, nullptr));
    SubstanceLinkerHandle* handle = nullptr;
    ASSERT_EQ(0, substanceLinkerHandleInit(&handle, linker));
    // The refused release must leave the context usable, as the same call has to succeed once the
    // handle is gone.
    EXPECT_NE(0, substanceLinkerContextRelease(linker)) << "a handle is still open";
    EXPECT_EQ(0, substanceLinkerHandleRelease(handle));
    EXPECT_EQ(0, substanceLinkerContextRelease(linker));

    SubstanceContext* engine = nullptr;
    EXPECT_NE(0, substanceContextInit(&engine, nullptr, kSubstanceLinkerVersion, 0));
    ASSERT_EQ(0, substanceContextInit(&engine, nullptr, kSubstanceEngineVersion, 0));
    // Slot 4 is a real slot but the linker's, so the engine must refuse it like the unused
    // numbers. A known slot accepts a null function.
    for (unsigned slot = 0; slot < 12; ++slot)
    {
        const bool known = slot == 2 || slot == 3 || slot == 5 || slot == 6 || slot == 9 || slot == 10;
        EXPECT_EQ(known ? 0 : 1, substanceContextSetCallback(engine, slot, nullptr)) << slot;
    }
    EXPECT_EQ(0, substanceContextRelease(engine));
}

TEST(ProceduralLinker, APushedPackageThatClashesIsRenamedThroughTheCallback)
{
    Linker linker;
    ASSERT_EQ(0, linker.Push(RampPackage()));
    EXPECT_TRUE(s_Changes.empty());
    // The same package again makes every UID clash: two inputs and three outputs, hence five
    // changes.
    ASSERT_EQ(0, linker.Push(RampPackage()));
    // Inputs (kind 1) first, then outputs (kind 0), each to a UID of its own.
    ASSERT_EQ(5u, s_Changes.size());
    const uint32_t previous[5] = { 1, 2, 10, 11, 12 };
    // Starting with the original UIDs makes the insert below fail both for a new UID that repeats
    // an old one and for one handed out twice.
    std::set<uint32_t> seen = { 1, 2, 10, 11, 12 };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(i < 2 ? kSubstanceUIDChangedInput : kSubstanceUIDChangedOutput, s_Changes[i].kind);
        EXPECT_EQ(previous[i], s_Changes[i].previous);
        EXPECT_NE(0u, s_Changes[i].next);
        EXPECT_TRUE(seen.insert(s_Changes[i].next).second);
    }
    KitRecorder recorder;
    SubstanceHandle* handle = OpenLinked(recorder, linker.Link());
    ASSERT_NE(nullptr, handle);
    // The first package keeps its UIDs and comes first. Changes 0 and 1 are the inputs, so the
    // renamed outputs are changes 2 to 4.
    EXPECT_EQ((std::vector<uint32_t>{ 10, 11, 12, s_Changes[2].next, s_Changes[3].next, s_Changes[4].next }),
        OutputUIDs(handle));
    // The renamed "level" input alters the renamed "level" output.
    SubstanceInputDesc desc;
    // Each package has two inputs, so index 3 is the second input of the second package.
    ASSERT_EQ(0, substanceHandleGetInputDesc(handle, 3, &desc));
    EXPECT_EQ(s_Changes[1].next, desc.inputId);
    ASSERT_EQ(1u, desc.alteredOutputCount);
    EXPECT_EQ(s_Changes[4].next, desc.alteredOutputs[0]);
    EXPECT_EQ(0, substanceHandleRelease(handle));
}

TEST(ProceduralLinker, ShuffledOutputsMapChannelsLinearly)
{
    Linker linker;
    ASSERT_EQ(0, linker.Push(RampPackage()));
    // Value at input 0 and at input 1: (1, 0) inverts, (0.25, 0.75) narrows.
    SubstanceChannelLayout mapped = Layout(10, true);
    // Reads the ramp's channel 1 through 1 + (0 - 1) x source: a stored 51 is 0.2, which becomes
    // 0.8 and byte 204.
    mapped.entries[0] = { 10, 1, 1.0f, 0.0f };
    mapped.entries[1] = { 10, 0, 0.25f, 0.75f };
    // Takes its source from the checker, to show that one shuffle can mix outputs of the same
    // package.
    mapped.entries[2] = { 11, 0, 0.0f, 1.0f };
    mapped.entries[3] = { 10, 3, 1.0f, 0.0f };
    // Without the flag the floats do not count: an ARGB order from the same ramp.
    SubstanceChannelLayout argb = Layout(10, false);
    // If a = b = 5 were applied, every channel would saturate at 255 whatever the source, so
    // matching bytes below show that the floats are ignored.
    argb.entries[0] = { 10, 3, 5.0f, 5.0f };
    argb.entries[1] = { 10, 0, 5.0f, 5.0f };
    argb.entries[2] = { 10, 1, 5.0f, 5.0f };
    argb.entries[3] = { 10, 2, 5.0f, 5.0f };
    uint32_t mappedUID = 0, argbUID = 0;
    ASSERT_EQ(0, substanceLinkerHandleCreateShuffledOutput(linker.handle, &mappedUID, kSubstancePixelRGBA8, 0,
                     kSubstanceLayoutChannels, &mapped));
    ASSERT_EQ(0, substanceLinkerHandleCreateShuffledOutput(linker.handle, &argbUID, kSubstancePixelRGBA8, 0,
                     kSubstanceLayoutChannels, &argb));
    EXPECT_NE(mappedUID, argbUID);

    KitRecorder recorder;
    SubstanceHandle* handle = OpenLinked(recorder, linker.Link());
    ASSERT_NE(nullptr, handle);
    // The sources are computed along with the shuffles, so the expected values come from the kit's
    // own stored bytes and not from the gradient's formula.
    ASSERT_EQ(0, ComputeOutputs(handle, { 10, 11, mappedUID, argbUID }));
    const uint8_t* ramp = static_cast<const uint8_t*>(FindFetched(recorder, 10)->texture.buffer);
    const uint8_t* checker = static_cast<const uint8_t*>(FindFetched(recorder, 11)->texture.buffer);
    const uint8_t* m = static_cast<const uint8_t*>(FindFetched(recorder, mappedUID)->texture.buffer);
    const uint8_t* a = static_cast<const uint8_t*>(FindFetched(recorder, argbUID)->texture.buffer);
    for (int p = 0; p < 16; ++p)
    {
        const uint8_t* s = ramp + p * 4;
        EXPECT_EQ(StoredByte(1.0f - s[1] / 255.0f), m[p * 4 + 0]) << p;
        // The narrowed range in bytes: source 0 gives 0.25 and 64, source 255 gives 0.75 and 191.
        EXPECT_EQ(StoredByte(0.25f + 0.5f * (s[0] / 255.0f)), m[p * 4 + 1]) << p;
        EXPECT_EQ(checker[p * 4], m[p * 4 + 2]) << p;
        EXPECT_EQ(StoredByte(1.0f - s[3] / 255.0f), m[p * 4 + 3]) << p;
        EXPECT_EQ(s[3], a[p * 4 + 0]);
        EXPECT_EQ(s[0], a[p * 4 + 1]);
        EXPECT_EQ(s[1], a[p * 4 + 2]);
        EXPECT_EQ(s[2], a[p * 4 + 3]);
    }
    // The ramp really ramps, so the checks above see more than one value.
    EXPECT_EQ(0, ramp[0]);
    // Byte 12 is the first channel of the fourth pixel, the right end of the top row.
    EXPECT_EQ(255, ramp[12]);
    // Inputs that alter a source alter its shuffled outputs too.
    SubstanceInputDesc size;
    ASSERT_EQ(0, substanceHandleGetInputDesc(handle, 0, &size));
    // The package's three outputs plus the two shuffles made from them.
    EXPECT_EQ(5u, size.alteredOutputCount);
    EXPECT_EQ(0, substanceHandleRelease(handle));
}

TEST(ProceduralLinker, ShuffleRefusesUnknownSourcesAndFormats)
{
    Linker linker;
    ASSERT_EQ(0, linker.Push(RampPackage()));
    // A second package with a UID of its own, so that a layout can name a source that exists but
    // lies elsewhere.
    ProceduralPackageWriter other;
    other.AddOutput(30, "flat", other.AddConstant(Rgba(1, 1, 1, 1)));
    ASSERT_EQ(0, linker.Push(other.Write()));
    uint32_t uid = 0;
    SubstanceChannelLayout layout = Layout(10, false);
    // Codes other than RGBA8 and PVRTC4, the two a shuffled output may have.
    for (unsigned format : { 1u, 11u, 17u, 33u })
        EXPECT_NE(0, substanceLinkerHandleCreateShuffledOutput(linker.handle, &uid, format, 0, kSubstanceLayoutChannels,
                         &layout))
            << format;
    EXPECT_NE(0, substanceLinkerHandleCreateShuffledOutput(linker.handle, &uid, 0, 0, 1, &layout)) << "layout kind";
    EXPECT_NE(0, substanceLinkerHandleCreateShuffledOutput(linker.handle, &uid, 0, 1, kSubstanceLayoutChannels, &layout));
    // From here each case spoils one entry and keeps the other arguments valid, so the refusal can
    // come only from that entry. UID 99 exists in neither package.
    layout.entries[2].outputUID = 99;
    EXPECT_NE(0, substanceLinkerHandleCreateShuffledOutput(linker.handle, &uid, 0, 0, kSubstanceLayoutChannels, &layout));
    layout.entries[2].outputUID = 30;
    EXPECT_NE(0, substanceLinkerHandleCreateShuffledOutput(linker.handle, &uid, 0, 0, kSubstanceLayoutChannels, &layout))
        << "sources from two packages";
    // A fresh layout, because entry 2 still names the other package and would be refused for that
    // alone.
    layout = Layout(10, true);
    // Channels run from 0 to 3, so 4 is the first value out of range.
    layout.entries[1].channel = 4;
    EXPECT_NE(0, substanceLinkerHandleCreateShuffledOutput(linker.handle, &uid, 0, 0, kSubstanceLayoutChannels, &layout));
    layout = Layout(10, true);
    // The layout has useFloats set, so the infinite value would take part in the mapping.
    layout.entries[1].b = std::numeric_limits<float>::infinity();
    EXPECT_NE(0, substanceLinkerHandleCreateShuffledOutput(linker.handle, &uid, 0, 0, kSubstanceLayoutChannels, &layout));
    // Accepted on the same linker, which shows that the refusals above did not spoil it.
    layout = Layout(10, false);
    EXPECT_EQ(0, substanceLinkerHandleCreateShuffledOutput(linker.handle, &uid, kSubstancePixelPVRTC4, 0,
                     kSubstanceLayoutChannels, &layout));
}

TEST(ProceduralLinker, ConstifiedInputsLeaveTheInputListWithTheirValueFixed)
{
    Linker linker;
    ASSERT_EQ(0, linker.Push(RampPackage()));
    // Powers of two again: 3 and 1 give 8 x 2. The sides differ so that swapped width and height
    // would show, and neither is the default 4.
    const int32_t size[4] = { 3, 1, 0, 0 };
    const int32_t level[4] = { 1, 0, 0, 0 };
    EXPECT_NE(0, substanceLinkerHandleConstifyInput(linker.handle, 99, size)) << "unknown UID";
    ASSERT_EQ(0, substanceLinkerHandleConstifyInput(linker.handle, 1, size));
    ASSERT_EQ(0, substanceLinkerHandleConstifyInput(linker.handle, 2, level));

    KitRecorder recorder;
    SubstanceHandle* handle = OpenLinked(recorder, linker.Link());
    ASSERT_NE(nullptr, handle);
    // The package had just these two inputs, and both are now fixed.
    EXPECT_TRUE(InputIdentifiers(handle).empty());
    SubstanceOutputDesc desc;
    // Outputs keep their order, so index 2 is UID 12, the one the fixed level feeds.
    ASSERT_EQ(0, substanceHandleGetOutputDesc(handle, 2, &desc));
    EXPECT_EQ(8u, desc.level0Width);
    EXPECT_EQ(2u, desc.level0Height);
    ASSERT_EQ(0, ComputeOutputs(handle, { 12 }));
    const SubstanceTexture& texture = FindFetched(recorder, 12)->texture;
    EXPECT_EQ(8, texture.level0Width);
    EXPECT_EQ(2, texture.level0Height);
    // A float input fixed from the integer 1: a white constant.
    EXPECT_EQ(255, static_cast<const uint8_t*>(texture.buffer)[0]);
    EXPECT_EQ(0, substanceHandleRelease(handle));

    ProceduralPackageWriter image;
    const uint32_t none[4] = {};
    const uint32_t picture = image.AddInput(5, kSubstanceInputImage, "picture", none, { 6 });
    image.AddOutput(6, "picture", image.AddImage(picture, kSubstancePixelRGBA8));
    Linker second;
    ASSERT_EQ(0, second.Push(image.Write()));
    // The UID is known and the value was accepted for another input, so the input's type is what
    // gets refused.
    EXPECT_NE(0, substanceLinkerHandleConstifyInput(second.handle, 5, size)) << "an image cannot be constant";
}

TEST(ProceduralLinker, SelectionLinksTheSelectedOutputsAndTheShufflesMadeFromThem)
{
    Linker linker;
    ASSERT_EQ(0, linker.Push(RampPackage()));
    uint32_t shuffled = 0;
    SubstanceChannelLayout layout = Layout(10, false);
    ASSERT_EQ(0, substanceLinkerHandleCreateShuffledOutput(linker.handle, &shuffled, 0, 0, kSubstanceLayoutChannels, &layout));
    EXPECT_NE(0, substanceLinkerHandleSelectOutputs(linker.handle, kSubstanceSelectAdd, 99));
    // Mode 3 is neither add (1) nor clear (2), while UID 10 is valid, so the mode alone causes the
    // refusal.
    EXPECT_NE(0, substanceLinkerHandleSelectOutputs(linker.handle, 3, 10));

    KitRecorder recorder;
    struct Case
    {
        std::vector<uint32_t> selected;
        std::vector<uint32_t> linked;
    };
    // The expected lists follow link order, not selection order: selecting the shuffle and then 12
    // still gives 12 first. That case also shows that selecting a shuffle does not link its source
    // 10 as an output.
    const Case cases[] = {
        { {}, { 10, 11, 12, shuffled } },
        { { 11 }, { 11 } },
        { { 10 }, { 10, shuffled } },
        { { shuffled, 12 }, { 12, shuffled } },
    };
    for (const Case& c : cases)
    {
        // One linker serves all the cases and selections add up, so without the clear a case would
        // inherit the UIDs of the one before.
        ASSERT_EQ(0, substanceLinkerHandleSelectOutputs(linker.handle, kSubstanceSelectClear, 0));
        for (uint32_t uid : c.selected)
            ASSERT_EQ(0, substanceLinkerHandleSelectOutputs(linker.handle, kSubstanceSelectAdd, uid));
        SubstanceHandle* handle = OpenLinked(recorder, linker.Link());
        ASSERT_NE(nullptr, handle);
        EXPECT_EQ(c.linked, OutputUIDs(handle));
        // Released in every round, since the recorder's context cannot be released while handles
        // remain.
        EXPECT_EQ(0, substanceHandleRelease(handle));
    }
    Linker empty;
    const void* data = nullptr;
    size_t size = 0;
    // With no selection every output is linked, but here there is none, and the link must fail
    // instead of returning empty data.
    EXPECT_NE(0, substanceLinkerHandleLink(empty.handle, &data, &size)) << "nothing pushed";
}
