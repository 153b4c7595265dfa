/*
 * Reads the clock from text files under the two roots, turning to cpuinfo only when cpufreq gives
 * no positive number.
 */
#include "Cpu.h"

#include <QFile>
#include <cmath>

namespace {

// A file that cannot be opened reads as empty, which then parses as no number.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

int32_t ProcessorMhz(const QString& sysRoot, const QString& procRoot)
{
    // cpufreq's maximum, in kHz.
    bool ok = false;
    const qint64 khz =
        ReadAll(sysRoot + QStringLiteral("/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).trimmed().toLongLong(&ok);
    // Adding 500 rounds to the nearest MHz: 2399998 kHz becomes 2400498 / 1000 = 2400.
    if (ok && khz > 0)
        return static_cast<int32_t>((khz + 500) / 1000);

    // The first "cpu MHz" line: "cpu MHz\t\t: 2399.998".
    const QByteArray cpuinfo = ReadAll(procRoot + QStringLiteral("/cpuinfo"));
    for (const QByteArray& line : cpuinfo.split('\n')) {
        if (!line.startsWith("cpu MHz"))
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            return 0;
        const double mhz = line.mid(colon + 1).trimmed().toDouble(&ok);
        // The upper limit keeps the rounded value within int32_t.
        if (!ok || !std::isfinite(mhz) || mhz <= 0 || mhz > 2.0e9)
            return 0;
        return static_cast<int32_t>(std::lround(mhz));
    }
    return 0;
}
