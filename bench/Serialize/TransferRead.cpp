// Reads a stream of mixed plain fields and arrays through BinaryReadTransfer over FileCacherRead
// and compares the time with fread of the same bytes; then reads a stream of plain-value arrays
// whole from an in-memory block image and compares it with a memcpy of the same bytes out of
// those blocks.
// Usage: bench_TransferRead [megabytes]   (default 16; the reference size is 64)
// Each figure is judged on best and median of five rounds.
// Goal: the mixed stream at most 1.5 times the block-sized fread
// Goal: the plain arrays at most 1.2 times the memcpy
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/FileCacherRead.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "bench/BenchGoal.h"

namespace
{
    // One record of the mixed stream. The same Transfer template writes it and reads it back, so
    // the order of its lines is the stream layout for both directions, and a field added there
    // changes both together.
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
            // An odd number of 16-bit indices ends off a 4-byte boundary: the first record has 3
            // of them, 6 bytes. The writer and the reader both align here, so m_Tail is looked for
            // where it was put.
            transfer.Align();
            TRANSFER(m_Tail);
        }
    };

    // Arrays of plain values, each read whole.
    struct Arrays
    {
        dynamic_array<float> m_Positions;
        dynamic_array<int32_t> m_Indices;
        dynamic_array<uint8_t> m_Bytes;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            TRANSFER(m_Positions);
            TRANSFER(m_Indices);
            TRANSFER(m_Bytes);
            // Only m_Bytes can end off a 4-byte boundary, as the other two arrays hold 4-byte
            // elements. With the padding after the last array, RunArrays can work out the three
            // payload positions of a record without counting any padding between them.
            transfer.Align();
        }
    };

    double Seconds(std::chrono::steady_clock::time_point since)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    }

    // Where one array's elements lie in the stream.
    struct Payload
    {
        // Offset of the first element, past the 4-byte count that precedes it in the stream.
        size_t position;
        size_t bytes;
    };

    // Copies [position, position + bytes) of a block image.
    void CopyOutOfBlocks(uint8_t* out, uint8_t* const* blocks, size_t blockSize, size_t position, size_t bytes)
    {
        // Each turn copies at most to the end of the current block, so a range that crosses a
        // boundary is split. With blocks of 102400 bytes, position 102000 and 1000 bytes, it takes
        // 400 bytes from the end of block 0, then 600 from the start of block 1. The range must
        // lie inside the image, since nothing here knows its total size.
        while (bytes > 0)
        {
            size_t block = position / blockSize;
            size_t offset = position - block * blockSize;
            size_t part = blockSize - offset < bytes ? blockSize - offset : bytes;
            memcpy(out, blocks[block] + offset, part);
            out += part;
            position += part;
            bytes -= part;
        }
    }

    // Plain arrays read whole against memcpy of their bytes out of the same blocks.
    std::vector<double> RunArrays(size_t target, long& checksum)
    {
        const size_t blockSize = 102400; // the block size of files inside bundles
        dynamic_array<uint8_t> bytes;
        dynamic_array<Payload> payloads;
        size_t records = 0;
        {
            MemoryCacheWriter sink(bytes);
            BinaryWriteTransfer writer;
            CachedWriter& cache = writer.GetCachedWriter();
            cache.InitWrite(sink);
            Arrays a;
            // The position is tested before each record, so the last one may carry the stream past
            // target; later steps use the real size and not target.
            while (cache.GetPosition() < target)
            {
                // The product is taken before the remainder, so the lengths vary from record to
                // record within fixed bounds: 256 to 4095 floats, 128 to 2047 integers and 64 to
                // 2063 bytes. No array is ever empty, which the reads of element 0 below rely on.
                a.m_Positions.resize_initialized(256 + records * 97 % 3840, 0.5f);
                a.m_Indices.resize_initialized(128 + records * 61 % 1920, int32_t(records));
                a.m_Bytes.resize_initialized(64 + records * 37 % 2000, uint8_t(records));
                // The payloads are worked out before Transfer moves the writer on. For a record at
                // 0 with 256 floats, 128 integers and 64 bytes, the elements start at 4, 1032 and
                // 1548: each array is its 4-byte count followed by its elements.
                size_t at = cache.GetPosition();
                payloads.push_back(Payload{ at + 4, a.m_Positions.size() * sizeof(float) });
                at += 4 + a.m_Positions.size() * sizeof(float);
                payloads.push_back(Payload{ at + 4, a.m_Indices.size() * sizeof(int32_t) });
                at += 4 + a.m_Indices.size() * sizeof(int32_t);
                payloads.push_back(Payload{ at + 4, a.m_Bytes.size() });
                a.Transfer(writer);
                ++records;
            }
            // Writing is completed before the size and the block pointers are taken from bytes.
            cache.CompleteWriting();
        }
        size_t size = bytes.size();
        dynamic_array<uint8_t*> blocks;
        // The blocks are pointers into bytes and not copies, so bytes must neither grow nor be
        // freed while they are in use. The last block is usually shorter than blockSize, and size
        // is what bounds it.
        for (size_t at = 0; at < size; at += blockSize)
            blocks.push_back(bytes.data() + at);

        // The copies land in buffers as large as the largest array, as the reader's arrays do.
        dynamic_array<uint8_t> copies[3];
        // 4096 floats, 16384 bytes, exceed the largest payload, 4095 floats. Raising the length
        // bounds above means raising this too.
        for (dynamic_array<uint8_t>& copy : copies)
            copy.resize_uninitialized(4096 * sizeof(float));

        // Each pass takes well under a millisecond: a round is the best of ten passes of each.
        double best_copy = 1e30, best_transfer = 1e30, round_copy = 1e30, round_transfer = 1e30;
        std::vector<double> ratios;
        Arrays a;
        for (int pass = 0; pass < 50; ++pass)
        {
            // Passes 0, 10, 20, 30 and 40 each open a new round, so the 50 passes yield five
            // ratios; the best_ values run on over all passes.
            if (pass % 10 == 0)
                round_copy = round_transfer = 1e30;
            auto start = std::chrono::steady_clock::now();
            for (size_t i = 0; i < payloads.size(); ++i)
            {
                // Payloads are stored three to a record in transfer order, so i % 3 gives
                // positions, indices and bytes a buffer each.
                uint8_t* out = copies[i % 3].data();
                CopyOutOfBlocks(out, blocks.data(), blockSize, payloads[i].position, payloads[i].bytes);
                checksum += out[0];
            }
            double t = Seconds(start);
            best_copy = std::min(best_copy, t);
            round_copy = std::min(round_copy, t);

            start = std::chrono::steady_clock::now();
            {
                // The image and the reader are built inside the timed span, and the scope closes
                // before the clock is read, so their set-up and tear-down count towards the
                // transfer.
                MemoryCacherReadBlocks image(blocks.data(), size, blockSize);
                BinaryReadTransfer reader;
                reader.GetCachedReader().InitRead(image, 0, size);
                for (size_t i = 0; i < records; ++i)
                {
                    a.Transfer(reader);
                    checksum += a.m_Bytes[0];
                }
                // Stopping anywhere but at size means the reads did not follow the written layout.
                // It is reported, and the run goes on.
                if (reader.GetCachedReader().End() != size)
                    fprintf(stderr, "array stream did not end where it was written\n");
            }
            t = Seconds(start);
            best_transfer = std::min(best_transfer, t);
            round_transfer = std::min(round_transfer, t);
            // The tenth pass closes the round: the ratio divides the fastest transfer by the
            // fastest copy of the same ten passes.
            if (pass % 10 == 9)
                ratios.push_back(round_transfer / round_copy);
        }
        double mb = double(size) / (1 << 20);
        printf("arrays: %.1f MiB, %zu arrays\n", mb, payloads.size());
        printf("memcpy out of blocks: %8.2f ms  %8.1f MiB/s\n", best_copy * 1e3, mb / best_copy);
        printf("BinaryReadTransfer:   %8.2f ms  %8.1f MiB/s\n", best_transfer * 1e3, mb / best_transfer);
        return ratios;
    }
}

int main(int argc, char** argv)
{
    size_t megabytes = argc > 1 ? size_t(atoi(argv[1])) : 16;
    // atoi also gives 0 for text that is not a number, so such an argument falls back to the
    // default.
    if (megabytes == 0)
        megabytes = 16;
    // Shifting by 20 turns MiB into bytes: 16 becomes 16,777,216.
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
        while (writer.GetCachedWriter().GetPosition() < target)
        {
            r.m_ID = int32_t(records);
            r.m_Mass = float(records) * 0.5f;
            r.m_Time = double(records) * 0.25;
            r.m_Enabled = (records & 1) != 0;
            r.m_Layer = uint8_t(records);
            r.m_Key = records * 2654435761ull;
            // The lengths run from 8 to 64 weights and from 3 to 93 indices. As 57 and 91 share no
            // factor, a pair of lengths comes back only after 5,187 records.
            r.m_Weights.resize_initialized(8 + records % 57, 1.0f);
            r.m_Indices.resize_initialized(3 + records % 91, int16_t(records));
            r.m_Tail = -int32_t(records);
            r.Transfer(writer);
            ++records;
        }
        writer.GetCachedWriter().CompleteWriting();
    }
    FILE* out = fopen(path.c_str(), "wb");
    if (out == nullptr || fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
    {
        fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
    }
    // Closing flushes stdio's buffer, so the rounds below open a complete file.
    fclose(out);
    // The size is needed for every later check and must be read before the buffer is released;
    // from then on the stream is read from disk alone.
    size_t size = bytes.size();
    bytes.clear_dealloc();

    double best_fread = 1e30, best_block_fread = 1e30, best_transfer = 1e30;
    std::vector<double> streamRatios;
    dynamic_array<uint8_t> buffer;
    buffer.resize_uninitialized(1 << 20);
    long checksum = 0;
    for (int round = 0; round < 5; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        FILE* in = fopen(path.c_str(), "rb");
        size_t total = 0, got;
        while ((got = fread(buffer.data(), 1, buffer.size(), in)) > 0)
        {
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
        // The buffer is the same as above and only the request size changes, so this baseline
        // shows the cost of asking in the reader's smaller blocks.
        while ((got = fread(buffer.data(), 1, kFileCacherReadDefaultBlockSize, in)) > 0)
        {
            total += got;
            checksum += buffer[0];
        }
        fclose(in);
        t = Seconds(start);
        if (t < best_block_fread)
            best_block_fread = t;
        // Kept for the ratio of this round, so the transfer is set against a block read made just
        // before it and not against the best of another round.
        const double blockRound = t;

        start = std::chrono::steady_clock::now();
        {
            // Opening and closing the file fall inside the timed span, as fopen and fclose do for
            // the baselines.
            FileCacherRead file(path.c_str(), kFileCacherReadDefaultBlockSize, kFileCacherReadDefaultMaxCachedBlocks);
            BinaryReadTransfer reader;
            reader.GetCachedReader().InitRead(file, 0, size);
            Record r;
            for (size_t i = 0; i < records; ++i)
            {
                r.Transfer(reader);
                // m_Tail is the last field of the record, behind both arrays and the alignment, so
                // the sum takes in a value from the end of each record.
                checksum += r.m_Tail;
            }
            if (reader.GetCachedReader().End() != size)
                fprintf(stderr, "stream did not end where it was written\n");
        }
        t = Seconds(start);
        if (t < best_transfer)
            best_transfer = t;
        streamRatios.push_back(t / blockRound);
    }
    unlink(path.c_str());

    double mb = double(size) / (1 << 20);
    printf("stream: %.1f MiB, %zu records (checksum %ld)\n", mb, records, checksum);
    printf("fread (1 MiB):     %8.2f ms  %8.1f MiB/s\n", best_fread * 1e3, mb / best_fread);
    printf("fread (7168 B):    %8.2f ms  %8.1f MiB/s\n", best_block_fread * 1e3, mb / best_block_fread);
    printf("BinaryReadTransfer:%8.2f ms  %8.1f MiB/s\n", best_transfer * 1e3, mb / best_transfer);
    // This ratio comes from the best times over all rounds against the 1 MiB reads and is for
    // information; the goal below is judged on the per-round ratios against the block-sized reads.
    printf("ratio (transfer / fread): %.2f\n", best_transfer / best_fread);
    PrintBenchGoal("ratio (transfer / block-sized fread)", streamRatios, AtMost(1.5));
    // RunArrays is evaluated before PrintBenchGoal is entered, so its own lines of timings appear
    // above this goal's line.
    PrintBenchGoal("ratio (plain arrays / memcpy)", RunArrays(target, checksum), AtMost(1.2));
    return 0;
}
