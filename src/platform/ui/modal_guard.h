#pragma once

class QDialog;

namespace karvo {

// Marks the time a modal prompt is open. Qt timers go on firing inside a
// modal exec(), so the idle work (play display, tab-strip animation, skip
// detector) checks ModalGuard::active() and rests while it is true. Nesting
// counts. GUI thread only.
class ModalGuard {
public:
    ModalGuard();
    ~ModalGuard();
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

    static bool active() { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};

// dialog.exec() with the idle work paused; every modal exec() goes through here.
int execModal(QDialog& dialog);

}  // namespace karvo
