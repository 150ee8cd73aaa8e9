/*
 * Shared support for the benchmark program: cached random texts and scratch buffers, a fixed key,
 * an AES-256-ECB wrapper over EVP, a registration helper that records bytes and picks time units,
 * and a console reporter that, after the usual output, prints each registered ratio of one
 * benchmark's median time to another's. main registers every group, the age group only when built
 * with it, then runs them through that reporter.
 */
#include "BenchSupport.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

namespace velvarin::bench {

// One text per size, generated once from a generator seeded with the size, so a size gives the
// same bytes in every run; map nodes keep each string at a stable address for callers holding
// references.
const std::string& RandomText(std::size_t bytes) {
    static std::map<std::size_t, std::string> texts;
    std::string& text = texts[bytes];
    if (text.size() != bytes) {
        std::mt19937_64 rng(bytes);
        text.resize(bytes);
        // Eight bytes per draw; the last copy takes only what remains, 3 bytes when bytes is 1027.
        for (std::size_t i = 0; i < bytes; i += 8) {
            const std::uint64_t v = rng();
            std::memcpy(text.data() + i, &v, std::min<std::size_t>(8, bytes - i));
        }
    }
    return text;
}

// One buffer per (size, slot), allocated once and filled with 0x5A so its pages are written before
// any timed loop, then returned to every later call.
std::uint8_t* ScratchBuffer(std::size_t bytes, int slot) {
    static std::map<std::pair<std::size_t, int>, std::unique_ptr<std::uint8_t[]>> buffers;
    auto& buffer = buffers[{bytes, slot}];
    if (!buffer) {
        buffer.reset(new std::uint8_t[bytes]);
        std::memset(buffer.get(), 0x5A, bytes);
    }
    return buffer.get();
}

// The same 32 bytes on every call, from a static array.
const std::uint8_t* Key32() {
    static const std::uint8_t key[32] = {'u', 'n', 'a', ' ', 'c', 'l', 'a', 'v', 'e', ' ', 'd', 'e',
                                         ' ', 't', 'r', 'e', 'i', 'n', 't', 'a', ' ', 'y', ' ', 'd',
                                         'o', 's', ' ', 'b', 'y', 't', 'e', 's'};
    return key;
}

EvpEcb::EvpEcb(bool encrypt) : encrypt_(encrypt), ctx_(EVP_CIPHER_CTX_new()) {
    // A failed context allocation throws bad_alloc.
    if (ctx_ == nullptr) throw std::bad_alloc();
}

EvpEcb::~EvpEcb() { EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(ctx_)); }

void EvpEcb::SetKey(const std::uint8_t* key32) {
    auto* ctx = static_cast<EVP_CIPHER_CTX*>(ctx_);
    if (EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key32, nullptr, encrypt_ ? 1 : 0) != 1)
        throw std::runtime_error("EVP_CipherInit_ex");
    // With padding off, an input of whole 16-byte blocks comes out at the same length; any other
    // size leaves n short and Run throws.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
}

void EvpEcb::Run(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    int n = 0;
    // Failure, or output shorter than the input, throws.
    if (EVP_CipherUpdate(static_cast<EVP_CIPHER_CTX*>(ctx_), out, &n, in, static_cast<int>(size)) != 1 ||
        static_cast<std::size_t>(n) != size)
        throw std::runtime_error("EVP_CipherUpdate");
}

benchmark::internal::Benchmark* Register(const std::string& name, std::size_t bytes,
                                         std::function<void(benchmark::State&)> body) {
    // Each run reports iterations × bytes as bytes processed, which gives the throughput column.
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [body, bytes](benchmark::State& state) {
        body(state);
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    });
    // Texts of 1 MiB or more show milliseconds, smaller ones microseconds; real time decides the
    // iteration count.
    b->Unit(bytes >= (std::size_t{1} << 20) ? benchmark::kMillisecond : benchmark::kMicrosecond)->UseRealTime();
    // Every thread's time: the text operations give long texts a second one.
    b->MeasureProcessCPUTime();
    return b;
}

namespace {

// One requested comparison: the printed label, the benchmark measured, the one it is divided by,
// and a bound; a goal of 0 or less prints no verdict.
struct Ratio {
    std::string label, ours, anchor;
    double goal;
};

std::vector<Ratio>& Ratios() {
    static std::vector<Ratio> ratios;
    return ratios;
}

// The console output as usual, then the ratios of the medians (or of the
// single runs, without repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Failed runs are not recorded, so Finalize later skips any ratio that needs them.
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            // Converted to nanoseconds: 12.5 ms becomes 12.5 × 1e6 = 1.25e7 ns, so benchmarks in
            // different units divide correctly.
            const Times t{run.GetAdjustedRealTime() * Factor(run.time_unit), run.GetAdjustedCPUTime() * Factor(run.time_unit)};
            // Repetitions report both iterations and aggregates; singles and medians are kept
            // apart so Find can prefer the median.
            if (run.run_type == Run::RT_Iteration) {
                singles_[name] = t;
            } else if (run.aggregate_name == "median") {
                medians_[name] = t;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Real time counts whatever else the machine runs; CPU time counts only
    // this process's own work (page faults included), which makes it the
    // steadier measure on a shared machine. Both are shown. Where the work
    // runs on two threads, only real time tells how long it takes, and CPU
    // time what it costs.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios of medians (ours / anchor), in this run:\n");
        std::printf("  %-58s %8s %8s\n", "", "CPU", "real");
        for (const Ratio& r : Ratios()) {
            const Times ours = Find(r.ours), anchor = Find(r.anchor);
            // A benchmark that did not run, failed or was filtered out has zero CPU time here, and
            // its ratio is skipped.
            if (ours.cpu <= 0 || anchor.cpu <= 0) continue;
            const double cpu = ours.cpu / anchor.cpu, real = ours.real / anchor.real;
            std::printf("  %-58s %8.3f %8.3f", r.label.c_str(), cpu, real);
            if (r.goal > 0) {
                // With goal 1.3, CPU 1.25 and real 1.4 this prints "met in CPU time".
                std::printf("   goal <= %.2f: %s", r.goal,
                            cpu <= r.goal && real <= r.goal ? "met"
                            : cpu <= r.goal                 ? "met in CPU time"
                            : real <= r.goal                ? "met in real time"
                                                            : "NOT MET");
            }
            std::printf("\n");
        }
    }

private:
    struct Times {
        double real = 0, cpu = 0;  // ns
    };

    static double Factor(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            default:
                // kNanosecond lands here with factor 1.
                return 1;
        }
    }

    // Median first, then a single run, else zeros, which Finalize treats as absent.
    Times Find(const std::string& name) const {
        if (auto it = medians_.find(name); it != medians_.end()) return it->second;
        if (auto it = singles_.find(name); it != singles_.end()) return it->second;
        return {};
    }

    std::map<std::string, Times> medians_, singles_;
};

}  // namespace

// The names must match registered benchmarks exactly, or the ratio never prints.
void AddRatio(const std::string& label, const std::string& ours, const std::string& anchor, double goal) {
    Ratios().push_back({label, ours, anchor, goal});
}

}  // namespace velvarin::bench

int main(int argc, char** argv) {
    using namespace velvarin::bench;
    // Registration comes before Initialize, and RunSpecifiedBenchmarks applies any command-line
    // filter to what was registered.
    RegisterCipherBenchmarks();
    RegisterCodecBenchmarks();
    RegisterEnvelopeBenchmarks();
#if VELVARIN_HAVE_AGE
    RegisterAgeBenchmarks();
#endif
    benchmark::Initialize(&argc, argv);
    // An unknown argument ends the program with 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
