#pragma once

#include <QtGlobal>

// The process-wide pseudo-random source of the run-time library: reseeded from the clock on
// demand, drawing uniform integers below a bound. The problem sets reseed it at every build, so
// a set never depends on the sets made before it.

// Reseeds from a nanosecond clock. Two calls never use the same seed, however close together.
void randomize();

// R(n): an integer in 0..n-1 for n >= 1, uniform to within one part in 2^32 / n (Qt's bounded()
// scales a 32-bit draw); 0 for any smaller n.
qint32 randomBelow(qint32 n);

// The seed that the last randomize() used; for tests.
quint64 lastRandomSeed();

// For tests: while set, each draw asks `source` first, with the draw's bound; a negative answer
// leaves that draw to the generator. nullptr ends it.
using DrawSource = qint32 (*)(qint32 bound);
void setDrawSource(DrawSource source);
