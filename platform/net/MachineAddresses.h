#pragma once
// Which of this machine's addresses to tell another player: a plain decision
// over what the network interfaces report, kept apart from Qt Network so that
// it can be tested with any machine's interfaces.

#include <QString>
#include <QStringList>
#include <vector>

// One network interface as the system reports it.
struct MachineInterface {
    bool running = false;   // up and running
    QStringList ipv4;       // its IPv4 addresses in dotted form
};

// The IPv4 addresses of the running interfaces, in the order the system gives
// them, without the loopback addresses (127.0.0.0/8) that no other machine can
// reach; those only when the machine has no other.
inline QStringList ReachableAddressesFirst(const std::vector<MachineInterface>& interfaces)
{
    QStringList reachable;
    QStringList loopback;
    for (const MachineInterface& nic : interfaces) {
        if (!nic.running)
            continue;
        for (const QString& address : nic.ipv4)
            (address.startsWith(QLatin1String("127.")) ? loopback : reachable).append(address);
    }
    return reachable.isEmpty() ? loopback : reachable;
}
