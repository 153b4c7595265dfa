/*
 * Checks how ProcessorMhz finds the clock speed in whole MHz, first from the cpufreq file and then
 * from cpuinfo, with zero when neither tells. The fixture's tests write these files into a
 * temporary tree and pass its two roots, so their results don't depend on the machine. The last
 * test calls it without roots and compares the answer with the machine's own files.
 */
#include "platform/Cpu.h"
#include "tests/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* const kMaxFreq = "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq";

// The two processors report different clocks, so a result shows which line was taken.
const QByteArray kCpuinfo =
    "processor\t: 0\n"
    "vendor_id\t: GenuineIntel\n"
    "model name\t: Intel(R) Core(TM) i5\n"
    "cpu MHz\t\t: 2399.500\n"
    "cache size\t: 6144 KB\n"
    "\n"
    "processor\t: 1\n"
    "cpu MHz\t\t: 800.000\n";

class CpuTest : public ::testing::Test {
protected:
    QString Sys() const { return root_.path() + QStringLiteral("/sys"); }
    QString Proc() const { return root_.path() + QStringLiteral("/proc"); }
    // kMaxFreq starts with /sys, so appending it to the temporary root lands under Sys().
    void WriteSys(const QByteArray& text) { WriteFile(root_.path() + QString::fromLatin1(kMaxFreq), text); }
    void WriteProc(const QByteArray& text) { WriteFile(Proc() + QStringLiteral("/cpuinfo"), text); }
    // Each test gets a new, empty directory: a file it doesn't write is absent.
    QTemporaryDir root_;
};

} // namespace

TEST_F(CpuTest, CpufreqWinsOverCpuinfo)
{
    // cpufreq counts in kHz: 3400000 becomes 3400, while cpuinfo would give 2400.
    WriteSys("3400000\n");
    WriteProc(kCpuinfo);
    EXPECT_EQ(ProcessorMhz(Sys(), Proc()), 3400);
}

TEST_F(CpuTest, TheFirstCpuMhzLineIsTheFallbackRounded)
{
    WriteProc(kCpuinfo);
    EXPECT_EQ(ProcessorMhz(Sys(), Proc()), 2400) << "no cpufreq: 2399.5 rounds to 2400";
    WriteProc("cpu MHz\t\t: 2399.498\n");
    EXPECT_EQ(ProcessorMhz(Sys(), Proc()), 2399);
}

TEST_F(CpuTest, AnUnusableCpufreqFallsBackToCpuinfo)
{
    WriteProc("cpu MHz\t\t: 1799.998\n");
    // Zero, empty, not a number and negative: each must count as no answer.
    for (const QByteArray& sys : {QByteArray("0\n"), QByteArray(""), QByteArray("fast\n"), QByteArray("-5")}) {
        WriteSys(sys);
        EXPECT_EQ(ProcessorMhz(Sys(), Proc()), 1800) << sys.constData();
    }
}

TEST_F(CpuTest, NothingToReadGivesZero)
{
    EXPECT_EQ(ProcessorMhz(Sys(), Proc()), 0);
    WriteProc("processor\t: 0\nBogoMIPS\t: 48.00\n");
    EXPECT_EQ(ProcessorMhz(Sys(), Proc()), 0) << "a cpuinfo without a cpu MHz line (ARM)";
}

TEST(Cpu, TheRealMachineGivesAPlausibleAnswer)
{
    // What this machine says of its clock, read here in the test's own way.
    double reported = 0;
    QFile maxFreq(QString::fromLatin1(kMaxFreq));
    if (maxFreq.open(QIODevice::ReadOnly))
        reported = maxFreq.readAll().trimmed().toDouble() / 1000;
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    // cpuinfo is read just when cpufreq gave nothing above zero, the same order of preference as
    // the fixture's tests expect.
    if (reported <= 0 && cpuinfo.open(QIODevice::ReadOnly)) {
        const QRegularExpressionMatch line =
            QRegularExpression(QStringLiteral("^cpu MHz\\s*:\\s*([0-9.]+)$"), QRegularExpression::MultilineOption)
                .match(QString::fromLatin1(cpuinfo.readAll()));
        reported = line.hasMatch() ? line.captured(1).toDouble() : 0;
    }

    const int32_t mhz = ProcessorMhz();
    if (reported <= 0) {
        EXPECT_EQ(mhz, 0) << "a machine that tells no clock";
        return;
    }
    // ProcessorMhz returns whole MHz while the reported value may have a fraction, hence the
    // tolerance.
    EXPECT_NEAR(mhz, reported, 1.0);
    // Any processor that runs this program: from 100 MHz to 10 GHz.
    EXPECT_GE(mhz, 100);
    EXPECT_LE(mhz, 10000);
}
