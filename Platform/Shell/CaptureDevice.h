#pragma once

#include "Platform/Shell/MediaFoundation.h"
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The platform's cameras as a small simulation: a device list that tests fill, sessions that
// accept the presets of their device, and frames handed in by the test on the session's queue.
namespace Platform
{
    enum { kCaptureDevicePositionBack = 1, kCaptureDevicePositionFront = 2 };

    struct CaptureDeviceInfo
    {
        std::string localizedName;
        int position = kCaptureDevicePositionBack;
        std::vector<int> presetWidths;   // widths of the presets the device accepts
    };

    // False: the capture API is missing on this system.
    bool IsCaptureAvailable();
    void SetCaptureAvailable(bool available);
    std::vector<CaptureDeviceInfo>& CaptureDevices();

    // A serial queue on its own thread; the destructor runs what is queued and joins.
    class SerialQueue
    {
    public:
        explicit SerialQueue(const char* name);
        ~SerialQueue();
        SerialQueue(const SerialQueue&) = delete;
        SerialQueue& operator=(const SerialQueue&) = delete;
        void Async(std::function<void()> work);
        // Waits until everything queued so far has run.
        void Sync();
        const std::string& GetName() const { return m_Name; }

    private:
        void Run();
        std::string m_Name;
        std::mutex m_Mutex;
        std::condition_variable m_Wake, m_Idle;
        std::deque<std::function<void()>> m_Work;
        bool m_Busy = false;
        bool m_Quit = false;
        std::thread m_Thread;
    };

    class CaptureSession
    {
    public:
        typedef std::function<void(const SampleBuffer&)> FrameHandler;

        // deliverOnMain: frames go through the main run loop; else through a serial queue.
        CaptureSession(int deviceIndex, bool deliverOnMain, const char* queueName, FrameHandler handler);
        ~CaptureSession();
        bool CanSetSessionPreset(int presetWidth) const;
        void SetSessionPreset(int presetWidth) { m_Preset = presetWidth; }
        int GetSessionPreset() const { return m_Preset; }
        void StartRunning() { m_Running = true; }
        void StopRunning() { m_Running = false; }
        bool IsRunning() const { return m_Running; }
        // The camera takes a picture: handed to the handler on the delivery queue while running.
        void DeliverFrame(SampleBuffer frame);
        // Waits for the delivery queue (serial queue only).
        void Flush();

    private:
        int m_DeviceIndex;
        bool m_OnMain;
        int m_Preset = 0;
        bool m_Running = false;
        FrameHandler m_Handler;
        std::unique_ptr<SerialQueue> m_Queue;
        std::shared_ptr<bool> m_Alive;
    };
}
