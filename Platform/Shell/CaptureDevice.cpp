/*
 * Simulates cameras: a settable device list, a serial work queue on its own thread, and sessions
 * that pass frames to a handler. A frame given to a running session travels either through the
 * main run loop or through the session's own queue, and the handler runs there, not inside the
 * delivering call. Tests can wait for the queue with Flush.
 */
#include "Platform/Shell/CaptureDevice.h"
#include "Platform/Shell/RunLoop.h"
#include <algorithm>

namespace Platform
{
    namespace
    {
        bool s_CaptureAvailable = true;
    }

    bool IsCaptureAvailable() { return s_CaptureAvailable; }
    void SetCaptureAvailable(bool available) { s_CaptureAvailable = available; }

    std::vector<CaptureDeviceInfo>& CaptureDevices()
    {
        static std::vector<CaptureDeviceInfo> s_Devices;
        return s_Devices;
    }

    // The thread is the last member declared, so the mutex, conditions and flags it uses exist
    // before Run starts.
    SerialQueue::SerialQueue(const char* name)
        : m_Name(name), m_Thread([this] { Run(); })
    {
    }

    SerialQueue::~SerialQueue()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }

    void SerialQueue::Async(std::function<void()> work)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Work.push_back(std::move(work));
        }
        m_Wake.notify_all();
    }

    void SerialQueue::Sync()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The busy flag covers work already taken off the queue but still running. Work on this
        // queue must not call Sync, as it would wait for itself.
        m_Idle.wait(lock, [this] { return m_Work.empty() && !m_Busy; });
    }

    void SerialQueue::Run()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_Wake.wait(lock, [this] { return m_Quit || !m_Work.empty(); });
            // Quitting alone does not end the loop; what is still queued runs first.
            if (m_Work.empty())
                break;
            std::function<void()> work = std::move(m_Work.front());
            m_Work.pop_front();
            m_Busy = true;
            // Unlocked while the work runs, so that it can queue more work itself.
            lock.unlock();
            work();
            lock.lock();
            m_Busy = false;
            m_Idle.notify_all();
        }
        m_Idle.notify_all();
    }

    CaptureSession::CaptureSession(int deviceIndex, bool deliverOnMain, const char* queueName, FrameHandler handler)
        : m_DeviceIndex(deviceIndex), m_OnMain(deliverOnMain), m_Handler(std::move(handler)), m_Alive(std::make_shared<bool>(true))
    {
        if (!m_OnMain)
            m_Queue.reset(new SerialQueue(queueName));
    }

    CaptureSession::~CaptureSession()
    {
        m_Running = false;
        // Joins the queue's thread while the handler still exists, since the queued frames use it.
        m_Queue.reset();
        m_Alive.reset();
    }

    bool CaptureSession::CanSetSessionPreset(int presetWidth) const
    {
        const std::vector<CaptureDeviceInfo>& devices = CaptureDevices();
        if (m_DeviceIndex < 0 || m_DeviceIndex >= (int)devices.size())
            return false;
        const std::vector<int>& widths = devices[m_DeviceIndex].presetWidths;
        return std::find(widths.begin(), widths.end(), presetWidth) != widths.end();
    }

    void CaptureSession::DeliverFrame(SampleBuffer frame)
    {
        if (!m_Running || !frame)
            return;
        if (m_OnMain)
        {
            // The main loop may run this after the session is gone, so the token is checked before
            // any member is touched.
            std::weak_ptr<bool> alive = m_Alive;
            RunLoop::Main().PerformOnMainThread([this, alive, frame] {
                if (!alive.expired() && m_Running)
                    m_Handler(frame);
            });
        }
        else
        {
            m_Queue->Async([this, frame] { m_Handler(frame); });
        }
    }

    void CaptureSession::Flush()
    {
        if (m_Queue)
            m_Queue->Sync();
    }
}
