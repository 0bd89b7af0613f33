// max_len: 512
// A state stream from a peer read back by a packer, plain and as a change against a previous
// state cut from the same bytes; what was read must write and read back the same.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Network/StatePacker.h"

namespace
{
    struct Values
    {
        bool b = false;
        int8_t c = 0;
        int16_t s = 0;
        int32_t i = 0;
        float f = 0;
        float v[3] = {};
        float q[4] = {};
        NetworkViewID id;
        std::string text;
        std::vector<uint8_t> bytes;

        void Pack(StatePacker& packer, bool plain)
        {
            packer.SerializeBool(b);
            packer.SerializeChar(c);
            packer.SerializeShort(s);
            packer.SerializeInt(i);
            packer.SerializeFloat(f, 0.0f);
            packer.SerializeVector3(v, 0.0f);
            packer.SerializeQuaternion(q, 0.0f);
            packer.SerializeViewID(id);
            packer.SerializeString(text);
            if (plain)
                packer.SerializeBytes(bytes);
        }
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t split = size > 1 ? data[0] % size : 0;
    const uint8_t* previous = data + 1;
    const size_t previousLength = split;
    for (bool plain : { true, false })
    {
        NetworkKit::BitStream in(data + 1, size - 1);
        std::vector<uint8_t> record;
        Values read;
        StatePacker reader(in, previous, previousLength, plain ? nullptr : &record, true);
        read.Pack(reader, plain);
        if (!reader.IsOk() || !plain)
            continue;
        // A plain state read whole writes back to a stream that reads the same values.
        NetworkKit::BitStream out;
        Values copy = read;
        StatePacker writer(out, nullptr, 0, nullptr, false);
        copy.Pack(writer, true);
        NetworkKit::BitStream again(out.GetData(), out.GetNumberOfBytesUsed());
        Values back;
        StatePacker second(again, nullptr, 0, nullptr, true);
        back.Pack(second, true);
        if (!second.IsOk() || back.i != read.i || back.text != read.text || back.id != read.id || back.bytes != read.bytes
            || memcmp(&back.f, &read.f, sizeof(float)) != 0)
        {
            abort();
        }
    }
    return 0;
}
