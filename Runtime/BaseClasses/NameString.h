#pragma once

#include "Runtime/BaseClasses/ConstantString.h"

// The former name of the one-word name handle.
using NameString = ConstantString;
