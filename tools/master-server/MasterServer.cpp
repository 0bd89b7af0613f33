// A master server for the two-player run: binds a port the system picks on 127.0.0.1, prints
// "master server port=N" and serves the host tables until it is stopped (SIGTERM, SIGINT) or the
// given seconds have passed; it prints a line when it holds back the connection attempts of an
// address.
// Usage: KestoMasterServer [seconds]   (default 300). Exit 0 when stopped, 1 when it cannot start.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>
#include "Platform/NetworkKit/MasterServerService.h"

namespace
{
    volatile std::sig_atomic_t s_Stop = 0;

    void Stop(int) { s_Stop = 1; }

    double Now()
    {
        timespec now = {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }
}

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? atof(argv[1]) : 300.0;
    if (argc > 2 || !(seconds > 0))
    {
        fprintf(stderr, "usage: %s [seconds]\n", argv[0]);
        return 2;
    }
    std::signal(SIGTERM, &Stop);
    std::signal(SIGINT, &Stop);
    NetworkKit::MasterServerService service;
    // Newcomers held back while its slots for connections in their handshake are full.
    service.SetHeldBackWriter([](const std::string& line) {
        printf("%s\n", line.c_str());
        fflush(stdout);
    });
    // Reached from this machine alone.
    const uint16_t port = service.Start(32, std::string(), false, true);
    if (port == 0)
    {
        fprintf(stderr, "master server: no port to listen on\n");
        return 1;
    }
    printf("master server port=%u\n", unsigned(port));
    fflush(stdout);
    const double until = Now() + seconds;
    while (s_Stop == 0 && Now() < until)
    {
        service.Update();
        usleep(2000);
    }
    service.Stop();
    return 0;
}
