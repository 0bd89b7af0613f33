#include "Runtime/Animation/Animator.h"
