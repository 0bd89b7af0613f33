// Preloaded into a process that draws on the software rasteriser: widens the window in which a
// rasteriser thread signals a scene's fence, and tells on an unlock of a mutex whose memory changed
// while the unlocking rasteriser thread held it (the fence freed under its signaller).
//
// The rasteriser's fence keeps its mutex 40 bytes ahead of its condition, and a signaller holds
// the mutex while it counts and broadcasts. A broadcast of that shape from the last signaller of a
// fence, a rasteriser thread ("llvmpipe-N"), waits before it wakes anyone: up to
// KESTO_FENCE_WIDEN_US microseconds (2,000 unset), and no longer once the drawing thread waits on
// the lock. Meanwhile the drawing thread, which reads the count without the lock, sees the fence
// signalled and may free it before the signaller unlocks. An unlock checks that the mutex still
// reads as held by its caller; when not, a line on standard error names it and the process aborts.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

static __thread int t_Rasteriser = -1;
static int s_WidenMicroseconds = 2000;

static int IsRasteriserThread(void)
{
    if (t_Rasteriser < 0)
    {
        char name[32] = { 0 };
        prctl(PR_GET_NAME, name, 0, 0, 0);
        t_Rasteriser = strncmp(name, "llvmpipe", 8) == 0;
    }
    return t_Rasteriser;
}

static int HeldByCaller(const pthread_mutex_t* mutex)
{
    const int lock = mutex->__data.__lock;
    return mutex->__data.__kind == 0 && (lock == 1 || lock == 2) && mutex->__data.__owner == (int)syscall(SYS_gettid);
}

__attribute__((constructor)) static void Arm(void)
{
    const char* widen = getenv("KESTO_FENCE_WIDEN_US");
    if (widen != NULL && *widen != '\0')
        s_WidenMicroseconds = atoi(widen);
    char line[96];
    const int length = snprintf(line, sizeof(line), "fence signal widener: armed, %d us a signal\n", s_WidenMicroseconds);
    const ssize_t written = write(2, line, (size_t)length);
    (void)written;
}

int pthread_cond_broadcast(pthread_cond_t* condition)
{
    static int (*real)(pthread_cond_t*);
    if (real == NULL)
        real = (int (*)(pthread_cond_t*))dlvsym(RTLD_NEXT, "pthread_cond_broadcast", "GLIBC_2.3.2");
    const pthread_mutex_t* mutex = (const pthread_mutex_t*)((const char*)condition - 40);
    // The fence's rank (its signallers) and count follow its condition, 92 and 96 bytes past the
    // mutex: only the last signaller's window is the race's.
    const unsigned* rank = (const unsigned*)((const char*)mutex + 92);
    if (IsRasteriserThread() && HeldByCaller(mutex) && rank[1] == rank[0])
    {
        // Until the drawing thread waits on the lock (nothing can be freed then), the memory
        // changes under the signaller (the unlock tells), or the time runs out.
        for (int waited = 0; waited < s_WidenMicroseconds && HeldByCaller(mutex) && mutex->__data.__lock != 2; waited += 50)
            usleep(50);
    }
    return real(condition);
}

int pthread_mutex_unlock(pthread_mutex_t* mutex)
{
    static int (*real)(pthread_mutex_t*);
    if (real == NULL)
        real = (int (*)(pthread_mutex_t*))dlsym(RTLD_NEXT, "pthread_mutex_unlock");
    if (IsRasteriserThread() && mutex->__data.__kind == 0 && !HeldByCaller(mutex))
    {
        char line[192];
        const int length = snprintf(line, sizeof(line),
            "fence signal widener: a rasteriser thread unlocks mutex %p, whose memory changed while it held it (lock %d, owner %d)\n",
            (void*)mutex, mutex->__data.__lock, mutex->__data.__owner);
        const ssize_t written = write(2, line, (size_t)length);
        (void)written;
        abort();
    }
    return real(mutex);
}
