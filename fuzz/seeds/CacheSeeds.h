#pragma once

// Seeds of the download cache's info files target.
void CacheSeeds();
