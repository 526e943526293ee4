#pragma once
// main() for benchmarks that keep a scene across runs: the scene goes before static destruction,
// while the registry's lists still exist (the order across files is not ours to choose).
#include <benchmark/benchmark.h>

template <class Teardown>
int runBenchmarks(int argc, char** argv, Teardown teardown) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    teardown();
    return 0;
}
