#include "../../framework/ui/Upward.h"
