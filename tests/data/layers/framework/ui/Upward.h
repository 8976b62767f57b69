#pragma once
#include "engine/Object.h"
#include "game/flow/MainUI.h"
