/*
 * Maps a Result code to a fixed English sentence with a single switch and no state, so calls from
 * several threads cannot disturb each other. The texts are string literals: callers must not free
 * or modify them, and a pointer stays valid for the whole run.
 */
#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
    // The return value is non-null for any input, so it can go straight into a log call.
    const char* ErrorString(Result result)
    {
        switch (result)
        {
            case kOK: return "No errors.";
            case kErrAlreadyLocked: return "Tried to call lock a second time before unlock was called. ";
            case kErrChannelAlloc: return "Every channel is in use and none could be taken for the new sound.";
            case kErrFileBad: return "The file could not be read.";
            case kErrFileNotFound: return "The file was not found.";
            case kErrFileCouldNotSeek: return "Seeking in the file failed.";
            case kErrFileEOF: return "The end of the file was reached before the data asked for.";
            case kErrFormat: return "Unsupported file or audio format. ";
            case kErrInitialized: return "This can only be done before the system is initialized.";
            case kErrInvalidHandle: return "The handle is no longer valid: its object ended or was released.";
            case kErrInvalidParam: return "A parameter was out of range or not valid.";
            case kErrMemory: return "Not enough memory.";
            case kErrNotReady: return "The data is not there yet; try again later.";
            case kErrOutputInit: return "The output could not be started.";
            case kErrRecord: return "Recording from the input device failed.";
            case kErrRecordDeviceMissing: return "No input device exists at that index: there is nothing to record from.";
            case kErrUninitialized: return "The system is not initialized.";
            case kErrUnsupported: return "This is not supported.";
            // Catches values without a case above, such as an integer cast to Result. A code added
            // to the enum also lands here until it gets its own case.
            default: return "Unknown error.";
        }
    }
}
