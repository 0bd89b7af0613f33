// links: KestoTransfer KestoFoundation
// Reads a stream of mixed plain fields and arrays through BinaryReadTransfer over FileCacherRead
// and compares the time with fread of the same bytes.
// Usage: bench_TransferRead [megabytes]   (default 16; the reference size is 64)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/FileCacherRead.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"

namespace
{
    // Writes a file of varied records once, then reads it back three times in each of three ways:
    // large freads, block-sized freads and field by field into a Record. One Transfer method
    // serves both writer and reader, so the field order and the alignment agree by construction.
    // The record count and byte size kept from the writing bound the reading, and a checksum over
    // what was read keeps the loops from being optimised away.
    struct Record
    {
        int32_t m_ID = 0;
        float m_Mass = 0;
        double m_Time = 0;
        bool m_Enabled = false;
        uint8_t m_Layer = 0;
        uint16_t m_Flags = 0;
        uint64_t m_Key = 0;
        dynamic_array<float> m_Weights;
        dynamic_array<int16_t> m_Indices;
        int32_t m_Tail = 0;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            TRANSFER(m_ID);
            TRANSFER(m_Mass);
            TRANSFER(m_Time);
            TRANSFER(m_Enabled);
            TRANSFER(m_Layer);
            TRANSFER(m_Flags);
            TRANSFER(m_Key);
            TRANSFER(m_Weights);
            TRANSFER(m_Indices);
            // The index array can end off a four-byte boundary: 3 indices of two bytes are 6
            // bytes. Writer and reader both pass through this call, so m_Tail is looked for where
            // it was put.
            transfer.Align();
            TRANSFER(m_Tail);
        }
    };

    double Seconds(std::chrono::steady_clock::time_point since)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    }
}

int main(int argc, char** argv)
{
    size_t megabytes = argc > 1 ? size_t(atoi(argv[1])) : 16;
    // Zero, or text that is not a number, falls back to the default size.
    if (megabytes == 0)
        megabytes = 16;
    size_t target = megabytes << 20;
    const char* tmp = getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/kesto_bench_transfer_read.bin";

    // Write the stream.
    dynamic_array<uint8_t> bytes;
    size_t records = 0;
    {
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        Record r;
        // The position is tested before a record is written, so the stream ends at the target or
        // less than one record past it.
        while (writer.GetCachedWriter().GetPosition() < target)
        {
            r.m_ID = int32_t(records);
            r.m_Mass = float(records) * 0.5f;
            r.m_Time = double(records) * 0.25;
            r.m_Enabled = (records & 1) != 0;
            r.m_Layer = uint8_t(records);
            r.m_Key = records * 2654435761ull;
            // The lengths change from record to record, 8 to 64 weights and 3 to 93 indices, so
            // records start at shifting offsets and may straddle the reader's blocks.
            r.m_Weights.resize_initialized(8 + records % 57, 1.0f);
            r.m_Indices.resize_initialized(3 + records % 91, int16_t(records));
            r.m_Tail = -int32_t(records);
            r.Transfer(writer);
            ++records;
        }
        // Completes the cached writing before bytes is used below; until then the array need not
        // hold the whole stream.
        writer.GetCachedWriter().CompleteWriting();
    }
    FILE* out = fopen(path.c_str(), "wb");
    if (out == nullptr || fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
    {
        fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
    }
    fclose(out);
    // The size is saved before the array is freed, as every later check and the throughput need
    // it.
    size_t size = bytes.size();
    bytes.clear_dealloc();

    double best_fread = 1e30, best_block_fread = 1e30, best_transfer = 1e30;
    dynamic_array<uint8_t> buffer;
    // One buffer serves both fread loops, so it must be at least as large as the reader's block
    // size.
    buffer.resize_uninitialized(1 << 20);
    long checksum = 0;
    for (int round = 0; round < 3; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        FILE* in = fopen(path.c_str(), "rb");
        size_t total = 0, got;
        while ((got = fread(buffer.data(), 1, buffer.size(), in)) > 0)
        {
            // Taking one byte from each call uses the data while adding almost nothing to the
            // time.
            total += got;
            checksum += buffer[0];
        }
        fclose(in);
        double t = Seconds(start);
        if (total != size)
            fprintf(stderr, "short fread\n");
        if (t < best_fread)
            best_fread = t;

        // The same bytes in the reader's block size, one call per block.
        start = std::chrono::steady_clock::now();
        in = fopen(path.c_str(), "rb");
        total = 0;
        while ((got = fread(buffer.data(), 1, kFileCacherReadDefaultBlockSize, in)) > 0)
        {
            total += got;
            checksum += buffer[0];
        }
        fclose(in);
        t = Seconds(start);
        if (t < best_block_fread)
            best_block_fread = t;

        start = std::chrono::steady_clock::now();
        {
            // Opening the file is inside the timed span, as it is for the freads, and the inner
            // scope also closes the reader before the clock is read.
            FileCacherRead file(path.c_str(), kFileCacherReadDefaultBlockSize, kFileCacherReadDefaultMaxCachedBlocks);
            BinaryReadTransfer reader;
            reader.GetCachedReader().InitRead(file, 0, size);
            Record r;
            for (size_t i = 0; i < records; ++i)
            {
                r.Transfer(reader);
                checksum += r.m_Tail;
            }
            // Ending at exactly the written size shows that the reader consumed the same bytes as
            // the writer produced. A mismatch is reported but does not stop the run.
            if (reader.GetCachedReader().End() != size)
                fprintf(stderr, "stream did not end where it was written\n");
        }
        t = Seconds(start);
        if (t < best_transfer)
            best_transfer = t;
    }
    unlink(path.c_str());

    double mb = double(size) / (1 << 20);
    printf("stream: %.1f MiB, %zu records (checksum %ld)\n", mb, records, checksum);
    printf("fread (1 MiB):     %8.2f ms  %8.1f MiB/s\n", best_fread * 1e3, mb / best_fread);
    // The block size in this label is plain text, so it has to be edited by hand if the constant
    // changes.
    printf("fread (7168 B):    %8.2f ms  %8.1f MiB/s\n", best_block_fread * 1e3, mb / best_block_fread);
    printf("BinaryReadTransfer:%8.2f ms  %8.1f MiB/s\n", best_transfer * 1e3, mb / best_transfer);
    // Above 1, the field by field reading is slower than the plain fread it is compared with.
    printf("ratio (transfer / fread): %.2f\n", best_transfer / best_fread);
    printf("ratio (transfer / block-sized fread): %.2f\n", best_transfer / best_block_fread);
    return 0;
}
