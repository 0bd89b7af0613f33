#pragma once

// Seeds of the master server's host-list answers target.
void HostListTableSeeds();
