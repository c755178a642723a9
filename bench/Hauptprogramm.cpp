// The main of the decoding and colouring benchmarks.
#include <benchmark/benchmark.h>

#include <malloc.h>

int main(int argc, char** argv) {
    // A frame's arrays and a coloured picture are some 100 to 800 KB. Freed at the top of the heap
    // they exceed malloc's trim threshold and go back to the system (or, once the threshold is
    // fixed, the large ones are mapped and unmapped on every call), and the next call pays fresh
    // page faults: that would time the allocator and the kernel, not the code. Keep them in the heap.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
