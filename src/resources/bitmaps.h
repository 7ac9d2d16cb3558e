#pragma once

namespace karvo {

class BitmapStore;

// Draws the main window's named bitmaps into the store: the dot-matrix font
// "TIME_FONT" and "DIGI_BRUSH", "VOL_KNOB", "THUMB", the button image pairs
// ("PLAY", "PLAYING", "PAUSED", "STOP", "STOPPED", "NEXT", "PREV"), the
// repeat faces ("REPEAT", "NOTREPEAT") and the mode pictures ("PROGRAM",
// "NORMAL", "SHUFFLE"), at the sizes the window lays out. `scale` is the screen's device pixel ratio. Needs a QGuiApplication.
void addProgramBitmaps(BitmapStore& store, int scale = 1);

} // namespace karvo
