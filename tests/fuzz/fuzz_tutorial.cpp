// The tutorial's script ("tutorial.txt"): any bytes read as tips. No tip
// holds a line end, every tip's command reads without fault, and what a tip
// shows never holds its command.

#include "shell/frmTip.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList tips = SplitTutorialScript(bytes);
    for (const QString& tip : tips) {
        if (tip.contains(QLatin1Char('\r')) || tip.contains(QLatin1Char('\n')))
            std::abort();
        const QString expanded = ExpandTipBreaks(tip);
        if (expanded.contains(QLatin1Char('~')))
            std::abort();
        const TipCommand command = ParseTip(expanded);
        if (!command.computerMove && command.text.contains(QLatin1Char('<')))
            std::abort();
        if (command.l1.size() > 1 || command.l2.size() > 1)
            std::abort();
        const std::vector<int> boxes = HandBoxesToPlay(command.n1);
        if (boxes.empty() || boxes.front() < 1 || boxes.back() > 4)
            std::abort();
        (void)TutorialBackTo(command.n2);
    }
    return 0;
}
