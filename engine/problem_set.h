#pragma once

#include <QtGlobal>

// Builds a fresh, shuffled set of `kind` (1..9) into Problems: sets ProblemNo to 1, reseeds the
// random source, empties all 100 slots, fills the set's slots and sets OperatorSign and SetSize.
// Any other kind leaves every slot empty and OperatorSign and SetSize as they were.
void MakeProblemSet(qint32 kind);
