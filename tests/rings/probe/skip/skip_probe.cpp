// An inner subsystem reaching out to the player: the include check refuses it.
#include "player/player_core.h"
#include "skip/skip_detector.h"
