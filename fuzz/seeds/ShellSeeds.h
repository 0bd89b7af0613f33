#pragma once

// Seeds of the property list and preferences targets.
void ShellSeeds();
