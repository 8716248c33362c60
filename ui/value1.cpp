/*
 * Holds the question asked and the number accepted, both 0 at start.
 */
#include "ui/value1.h"

qint32 InputMode = 0;
qint32 InputValue = 0;
