#include "platform/runtime/random.h"

#include <QRandomGenerator>

#include <array>
#include <chrono>
#include <cstdint>

namespace {

QRandomGenerator generator;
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
    // All 64 bits of the seed count, so two seeds never give the same sequence.
    const std::array<quint32, 2> words{static_cast<quint32>(seed), static_cast<quint32>(seed >> 32)};
    generator = QRandomGenerator(words.data(), static_cast<qsizetype>(words.size()));
}

qint32 randomBelow(qint32 n)
{
    if (n < 1)
        return 0;
    if (drawSource) {
        if (const qint32 scripted = drawSource(n); scripted >= 0)
            return scripted;
    }
    return static_cast<qint32>(generator.bounded(static_cast<quint32>(n)));
}

quint64 lastRandomSeed()
{
    return previousSeed;
}

void setDrawSource(DrawSource source)
{
    drawSource = source;
}
