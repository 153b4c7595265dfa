// verrano-regsvr [-u] LIBRARY: loads a component library and calls its
// DllRegisterServer (with -u, DllUnregisterServer). Prints one line; the exit
// code is 0 on success, 1 on failure, 2 for a wrong command line.

#include "cardset/trelkin.h"

#include <QLibrary>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool unregister = argc == 3 && std::strcmp(argv[1], "-u") == 0;
    if (argc != 2 + (unregister ? 1 : 0) || argv[argc - 1][0] == '-') {
        std::fprintf(stderr, "usage: verrano-regsvr [-u] LIBRARY\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";

    QLibrary library(QString::fromLocal8Bit(path));
    if (!library.load()) {
        std::printf("verrano-regsvr: %s could not be loaded: %s\n", path, qPrintable(library.errorString()));
        return 1;
    }
    const auto function = reinterpret_cast<DllRegisterServerFn>(library.resolve(entry));
    if (!function) {
        std::printf("verrano-regsvr: %s has no %s\n", path, entry);
        return 1;
    }
    const HResult status = function();
    if (Failed(status)) {
        std::printf("verrano-regsvr: %s in %s failed (0x%08X)\n", entry, path, static_cast<unsigned>(status));
        return 1;
    }
    std::printf("verrano-regsvr: %s in %s succeeded\n", entry, path);
    return 0;
}
