// A 32 MB download from a loopback server through iPhoneWWW, against libcurl's easy interface
// writing into a growing memory buffer from the same server in the same run. Prints the best of
// seven alternating runs of each and their ratio (iPhoneWWW / plain libcurl), best and median of
// the runs' ratios, with its goal.
// Goal: iPhoneWWW at most 1.5 times libcurl's easy interface
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <curl/curl.h>
#include "Platform/Net/LoopbackHTTPServer.h"
#include "Runtime/iPhone/iPhoneWWW.h"
#include "bench/BenchGoal.h"

namespace
{
size_t Append(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::vector<char>*>(user)->insert(static_cast<std::vector<char>*>(user)->end(), data, data + size * count);
    return size * count;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

int main(int argc, char** argv)
{
    size_t megabytes = argc > 1 ? size_t(std::atoi(argv[1])) : 32;
    std::string body(megabytes * 1024 * 1024, 'k');
    PlatformNet::LoopbackHTTPServer server;
    if (!server.Start([&](const PlatformNet::LoopbackRequest&) {
            PlatformNet::LoopbackResponse response;
            response.body = body;
            return response;
        }))
        return 1;
    std::string url = server.URL("/big");
    double bestWWW = 1e9, bestCurl = 1e9;
    std::vector<double> ratios;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    for (int run = 0; run < runs; ++run)
    {
        auto start = std::chrono::steady_clock::now();
        WWW* www = CreateIPhoneWWW(url.c_str(), nullptr, 0, nullptr, false, 0, 0);
        static_cast<iPhoneWWW*>(www)->WaitForTransfer();
        double t = Seconds(start);
        if (www->GetSize() != body.size())
            return 2;
        www->Release();
        bestWWW = std::min(bestWWW, t);
        const double wwwRun = t;

        start = std::chrono::steady_clock::now();
        std::vector<char> received;
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        t = Seconds(start);
        if (received.size() != body.size())
            return 3;
        bestCurl = std::min(bestCurl, t);
        ratios.push_back(wwwRun / t);
    }
    std::printf("%zu MB loopback download, best of %d: iPhoneWWW %.1f ms, libcurl easy %.1f ms\n", megabytes, runs, bestWWW * 1000.0,
        bestCurl * 1000.0);
    PrintBenchGoal("iPhoneWWW / libcurl's easy interface", ratios, AtMost(1.5));
    return 0;
}
