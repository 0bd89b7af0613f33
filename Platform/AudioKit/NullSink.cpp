/*
 * Accepts each block and drops it at once, keeping no state and listing no drivers.
 */
#include "Platform/AudioKit/OutputSink.h"

namespace AudioKit
{
    namespace
    {
        // Mixes and discards: the clock runs without a device.
        class NullSink : public OutputSink
        {
        public:
            int NumDrivers() override { return 0; }
            Result DriverInfo(int, char*, int) override { return kErrInvalidParam; }
            Result Open(int, int, int, unsigned int) override { return kOK; }
            Result Write(const float*, unsigned int) override { return kOK; }
            void Close() override {}
            // Puts the mixing on the kit's thread; PacesItself stays false, since Write returns
            // without blocking.
            bool RealTime() const override { return true; }
        };
    }

    std::unique_ptr<OutputSink> CreateNullSink() { return std::unique_ptr<OutputSink>(new NullSink()); }
}
