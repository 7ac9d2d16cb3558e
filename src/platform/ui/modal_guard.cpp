/*
 * Raises the shared depth for exactly as long as exec() runs, nested or not.
 */
#include "platform/ui/modal_guard.h"

#include <QDialog>

namespace karvo {

ModalGuard::ModalGuard() { ++depth_; }
ModalGuard::~ModalGuard() { --depth_; }

int execModal(QDialog& dialog) {
    ModalGuard guard;
    return dialog.exec();
}

}  // namespace karvo
