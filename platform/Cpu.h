#pragma once
// The processor's clock in MHz: the maximum frequency cpufreq reports, else the
// "cpu MHz" line of /proc/cpuinfo, else 0. The roots can be moved for tests.

#include <QString>
#include <cstdint>

int32_t ProcessorMhz(const QString& sysRoot = QStringLiteral("/sys"),
                     const QString& procRoot = QStringLiteral("/proc"));
