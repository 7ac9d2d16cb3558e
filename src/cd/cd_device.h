#pragma once
#include <string>

namespace karvo {

// What the kernel tells of a device path before libcdio opens it.
struct CdDeviceCheck {
    int error = 0;         // errno of stat or open; 0 when the device opened
    bool cdDrive = false;  // it answers the kernel's CD capability query
    std::string group;     // the group that owns the device node; empty when unknown
};

// Asks the kernel about `device` (stat, open without blocking, the CD
// capability query). Any thread.
CdDeviceCheck checkCdDevice(const std::string& device);

}  // namespace karvo
