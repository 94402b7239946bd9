#pragma once

// The asset folder lookup lives with the other device facts.
#include "platform/device/Paths.h"
