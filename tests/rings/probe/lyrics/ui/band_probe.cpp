// One subsystem's views using another's: refused; the model and platform/ui are fine.
#include "player/ui/main_window.h"
#include "platform/ui/canvas.h"
#include "player/player_core.h"
