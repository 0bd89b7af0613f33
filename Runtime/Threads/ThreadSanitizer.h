#pragma once

// KESTO_THREAD_SANITIZER is 1 in builds with ThreadSanitizer, else 0.
#if defined(__SANITIZE_THREAD__)
#define KESTO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KESTO_THREAD_SANITIZER 1
#endif
#endif
#ifndef KESTO_THREAD_SANITIZER
#define KESTO_THREAD_SANITIZER 0
#endif

// The exit status ThreadSanitizer gives a process that reported something.
enum { kThreadSanitizerReportExitCode = 66 };
