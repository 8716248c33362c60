#include "platform/random.h"

#include <chrono>
#include <cstdint>

namespace {

// xoshiro256** (Blackman and Vigna): small, fast and statistically strong enough for shuffling
// problem sets; its state is filled from the seed with splitmix64 as its authors recommend.
struct Xoshiro256 {
    std::uint64_t s[4] = {0x9E3779B97F4A7C15ULL, 0xBF58476D1CE4E5B9ULL, 0x94D049BB133111EBULL, 1};

    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    void seed(std::uint64_t value)
    {
        for (auto& word : s) {
            value += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = value;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t next()
    {
        const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};

Xoshiro256 generator;
std::uint64_t previousSeed = 0;
DrawSource drawSource = nullptr;

} // namespace

void randomize()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    auto seed = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // A clock read twice within its resolution would repeat a seed; step past the last one.
    if (seed <= previousSeed)
        seed = previousSeed + 1;
    previousSeed = seed;
    generator.seed(seed);
}

qint32 randomBelow(qint32 n)
{
    if (n < 1)
        return 0;
    if (drawSource) {
        if (const qint32 scripted = drawSource(n); scripted >= 0)
            return scripted;
    }
    // Lemire's multiply-and-reject: unbiased for every bound, one multiplication per draw.
    const auto bound = static_cast<std::uint32_t>(n);
    std::uint64_t product = (generator.next() >> 32) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = (generator.next() >> 32) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<qint32>(product >> 32);
}

quint64 lastRandomSeed()
{
    return previousSeed;
}

void setDrawSource(DrawSource source)
{
    drawSource = source;
}
