#include "app/SlotEvents.h"
