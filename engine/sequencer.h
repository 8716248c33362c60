#pragma once

// Shows problem number ProblemNo of the set: its two operands by the display rule of the
// set's kind, the operator sign and the problem number; then waits WaitSeconds for the answer.
void ShowProblem();
