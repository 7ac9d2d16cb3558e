/*
 * Tells whether a path is a CD drive by stat, then the owning group, then an open and a capability
 * query, stopping early with whatever it has learned.
 */
#include "cd/cd_device.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace karvo {

CdDeviceCheck checkCdDevice(const std::string& device) {
    CdDeviceCheck check;
    struct stat info {};
    if (::stat(device.c_str(), &info) != 0) {
        check.error = errno;
        return check;
    }
    group entry{};
    group* owner = nullptr;
    char names[4096];
    if (::getgrgid_r(info.st_gid, &entry, names, sizeof names, &owner) == 0 && owner) check.group = owner->gr_name;
    // A regular file, such as a disc image, leaves here with error 0 and cdDrive false, so error
    // alone does not prove a drive.
    if (!S_ISBLK(info.st_mode) && !S_ISCHR(info.st_mode)) return check;
    // libcdio opens any device; only a CD drive answers the kernel's CD capability query.
    const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        check.error = errno;
        return check;
    }
    check.cdDrive = ::ioctl(fd, CDROM_GET_CAPABILITY, 0) >= 0;
    ::close(fd);
    return check;
}

}  // namespace karvo
