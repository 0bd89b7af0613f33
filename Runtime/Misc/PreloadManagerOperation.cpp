/*
 * Starts an operation at priority 0, not done, with zero progress.
 */
#include "Runtime/Misc/PreloadManagerOperation.h"

PreloadManagerOperation::PreloadManagerOperation() : m_Priority(0), m_Done(false), m_Progress(0.0f) {}

PreloadManagerOperation::~PreloadManagerOperation() {}
