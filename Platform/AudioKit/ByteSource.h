#pragma once
// Bounded byte sources the readers and decoders read from: memory, a file, or the caller's
// file callbacks. A read never goes past the source's end.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace AudioKit
{
    class ByteSource : public KitObject
    {
    public:
        virtual ~ByteSource() {}
        // Reads up to `size` bytes; kErrFileEOF when fewer were there, kErrNotReady when the
        // bytes have not arrived yet.
        virtual Result Read(void* buffer, size_t size, size_t* got) = 0;
        virtual Result Seek(uint64_t position) = 0;
        uint64_t Size() const { return m_Size; }
        uint64_t Tell() const { return m_Position; }
        // The whole source when it lives in memory, else null.
        virtual const unsigned char* Memory() const { return nullptr; }

    protected:
        uint64_t m_Size = 0;
        uint64_t m_Position = 0;
    };

    class MemorySource : public ByteSource
    {
    public:
        MemorySource(const unsigned char* data, size_t size) : m_Data(data) { m_Size = size; }
        Result Read(void* buffer, size_t size, size_t* got) override;
        Result Seek(uint64_t position) override;
        const unsigned char* Memory() const override { return m_Data; }

    private:
        const unsigned char* m_Data;
    };

    class FileSource : public ByteSource
    {
    public:
        ~FileSource() override;
        static std::unique_ptr<ByteSource> Open(const char* path, uint64_t offset, uint64_t length, Result* result);
        Result Read(void* buffer, size_t size, size_t* got) override;
        Result Seek(uint64_t position) override;

    private:
        FileSource() = default;
        FILE* m_File = nullptr;
        uint64_t m_Offset = 0;
    };

    class CallbackSource : public ByteSource
    {
    public:
        ~CallbackSource() override;
        static std::unique_ptr<ByteSource> Open(const CreateSoundExInfo& info, const char* name, int unicode, Result* result);
        Result Read(void* buffer, size_t size, size_t* got) override;
        Result Seek(uint64_t position) override;

    private:
        CallbackSource() = default;
        FileCloseCallback m_Close = nullptr;
        FileReadCallback m_Read = nullptr;
        FileSeekCallback m_Seek = nullptr;
        void* m_Handle = nullptr;
        void* m_UserData = nullptr;
        uint64_t m_Offset = 0;
    };

    // Reads exactly `size` bytes or fails.
    Result ReadExact(ByteSource& source, void* buffer, size_t size);
}
