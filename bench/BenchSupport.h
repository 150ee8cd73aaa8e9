// What the benchmarks share: test data made and touched once, OpenSSL's
// AES-256-ECB as the anchor, and the list of ratios printed after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velvarin::bench {

// The two sizes every measure is taken at.
struct Size {
    std::size_t bytes;
    const char* name;  // "64MiB", "1KiB"
};
inline constexpr Size kSizes[] = {{std::size_t{64} << 20, "64MiB"}, {1024, "1KiB"}};

// Random bytes, made once per size and already in memory, so that no
// benchmark pays for their first touch.
const std::string& RandomText(std::size_t bytes);

// A buffer of `bytes` that every benchmark of that size may overwrite,
// touched once beforehand. One per size and `slot`, so that a benchmark and
// its anchor write to the same kind of memory.
std::uint8_t* ScratchBuffer(std::size_t bytes, int slot = 0);

// A fixed 32-byte key, the same for both sides.
const std::uint8_t* Key32();

// OpenSSL AES-256-ECB without padding over whole blocks.
class EvpEcb {
public:
    explicit EvpEcb(bool encrypt);
    ~EvpEcb();
    EvpEcb(const EvpEcb&) = delete;
    EvpEcb& operator=(const EvpEcb&) = delete;

    // Sets the key (its schedule is computed here, as a keyed cipher's is ours).
    void SetKey(const std::uint8_t* key32);
    // Enciphers or deciphers `size` bytes (a multiple of 16).
    void Run(const std::uint8_t* in, std::uint8_t* out, std::size_t size);

private:
    bool encrypt_;
    void* ctx_;
};

// Registers a benchmark of `bytes` bytes a run, with the time unit fitting it.
benchmark::internal::Benchmark* Register(const std::string& name, std::size_t bytes,
                                         std::function<void(benchmark::State&)> body);

// A ratio to print after the run: median real time of `ours` over that of
// `anchor`, with the goal when there is one (0: none).
void AddRatio(const std::string& label, const std::string& ours, const std::string& anchor, double goal = 0);

// Each file's benchmarks.
void RegisterCipherBenchmarks();
void RegisterCodecBenchmarks();
void RegisterEnvelopeBenchmarks();
void RegisterAgeBenchmarks();  // where the build has age

}  // namespace velvarin::bench
