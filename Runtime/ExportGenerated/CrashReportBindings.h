#pragma once

// The internal calls of the managed CrashReport: list, read and remove stored reports.
bool RegisterCrashReportBindings();
