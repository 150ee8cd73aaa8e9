/*
 * Turns errno values into short Spanish reasons, writes file names on one line between «», and
 * throws an Error that joins a message with a reason. DescribeErrno and Quote supply message text,
 * and ThrowSystemError builds on DescribeErrno.
 */
#include "cli/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velvarin::cli {

std::string DescribeErrno(int error) {
    // Related errors share one text, as EACCES with EPERM and EMFILE with ENFILE. Any other value
    // falls to the default, which gives its number and strerror's text.
    switch (error) {
        case ENOENT: return "no existe";
        case EACCES:
        case EPERM: return "permiso denegado";
        case EISDIR: return "es una carpeta";
        case ENOTDIR: return "una parte de la ruta no es una carpeta";
        case ENOSPC: return "no queda espacio en el dispositivo";
#ifdef EDQUOT  // POSIX only
        case EDQUOT: return "se ha superado la cuota de disco";
#endif
        case EROFS: return "el sistema de archivos es de solo lectura";
        case EFBIG: return "el archivo es demasiado grande";
        case ENAMETOOLONG: return "el nombre es demasiado largo";
        case ELOOP: return "demasiados enlaces simbólicos";
        case EMFILE:
        case ENFILE: return "demasiados archivos abiertos";
        case ENOMEM: return "no queda memoria";
        case EIO: return "error de entrada/salida";
        case ENXIO:
        case ENODEV: return "no hay ningún dispositivo";
        case EBUSY: return "el recurso está ocupado";
        default: return "error del sistema " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

std::string Quote(std::string_view name) {
    std::string quoted = "«";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Only control bytes become \xHH, so a newline (0x0A) shows as \x0A. Bytes from 0x80 up
        // pass unchanged, which keeps UTF-8 names readable.
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "»";
}

void ThrowSystemError(const std::string& what, int error) { throw Error(what + ": " + DescribeErrno(error)); }

}  // namespace velvarin::cli
