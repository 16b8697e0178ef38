#pragma once
// Times single iterations so the median is of one frame, not of a batch;
// reports median_us and p99_us as counters when the benchmark ends.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

class Samples {
public:
    explicit Samples(benchmark::State& state) : state_(state) { ns_.reserve(1 << 16); }
    ~Samples() {
        if (ns_.empty()) return;
        std::sort(ns_.begin(), ns_.end());
        state_.counters["median_us"] = ns_[ns_.size() / 2] / 1000.0;
        state_.counters["p99_us"] = ns_[std::min(ns_.size() - 1, ns_.size() * 99 / 100)] / 1000.0;
    }
    void Start() { t0_ = std::chrono::steady_clock::now(); }
    void Stop() {
        ns_.push_back(
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0_)
                .count());
    }

private:
    benchmark::State& state_;
    std::vector<double> ns_;
    std::chrono::steady_clock::time_point t0_;
};
