#pragma once

// A hot loop marked with this is built twice, for baseline x86-64 and for AVX2, and the machine
// picks one when the program loads. Contraction into FMA is off for the whole build, so both give
// the same bits. Defined empty from outside, everything is built for the baseline only.
#ifndef GLIMMWARTE_ZWEIFACH
#if defined(__SANITIZE_THREAD__)
// The loader picks the version before ThreadSanitizer's runtime is up, and the instrumented
// choice then crashes the program at its start.
#define GLIMMWARTE_ZWEIFACH
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define GLIMMWARTE_ZWEIFACH
#endif
#endif
#endif
#ifndef GLIMMWARTE_ZWEIFACH
#define GLIMMWARTE_ZWEIFACH [[gnu::target_clones("avx2", "default")]]
#endif
