#pragma once

// A hot loop marked with this is built twice, for baseline x86-64 and for AVX2, and the machine
// picks one when the program loads. Contraction into FMA is off for the whole build, so both give
// the same bits. Defined empty from outside, everything is built for the baseline only.
#ifndef GLIMMWARTE_ZWEIFACH
#define GLIMMWARTE_ZWEIFACH [[gnu::target_clones("avx2", "default")]]
#endif
