// Cost of one reading of the millisecond timer, taken per frame by the capture channel.
#include <benchmark/benchmark.h>

#include "platform/clock.h"

static void BM_timeGetTime(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(runora::timeGetTime());
}
BENCHMARK(BM_timeGetTime);
