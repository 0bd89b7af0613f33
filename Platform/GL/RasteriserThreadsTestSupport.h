#pragma once

#include <dirent.h>
#include <fstream>
#include <string>

namespace PlatformGL
{
    // The software rasteriser's threads of this process ("llvmpipe-N"); -1 when the process's
    // threads cannot be listed.
    inline int CountRasteriserThreadsOfThisProcess()
    {
        DIR* tasks = opendir("/proc/self/task");
        if (tasks == nullptr)
            return -1;
        int count = 0;
        while (dirent* entry = readdir(tasks))
        {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            if (name.rfind("llvmpipe-", 0) == 0)
                ++count;
        }
        closedir(tasks);
        return count;
    }
}
