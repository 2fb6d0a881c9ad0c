#include "Encryption/private/Rander.h"

#include <cerrno>
#include <sys/random.h>

bool FillFromSystemRandom(QByteArray& bytes)
{
    for (ssize_t filled = 0; filled < bytes.size();) {
        const ssize_t count = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (count >= 0)
            filled += count;
        else if (errno != EINTR)
            return false;
    }
    return true;
}
