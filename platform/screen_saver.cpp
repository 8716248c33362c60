#include "platform/screen_saver.h"
