// Fuzz target: whatever a peer sends as a chat line ("SY"), read as the host
// and as the remote, online and offline, and the same text typed by the
// player through the emoticon shortcuts. Besides no crash and no sanitizer
// report, the promises the chat window relies on hold: a file it would load
// or play is a plain name, a link it would offer is a web address, and what
// it writes into the transcript holds no control character.

#include "online/ChatText.h"
#include "platform/RecordIO.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace {

void Check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

bool NoControl(const QString& text) { return ChatBlanks(text) == text; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FromAnsi(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QString line = text.left(text.indexOf(QLatin1Char('\n')) < 0 ? text.size() : text.indexOf(QLatin1Char('\n')));
    for (const int role : {0, 1})
        for (const bool online : {true, false})
            for (const bool joined : {true, false}) {
                ChatContext context;
                context.online = online;
                context.role = role;
                context.joined = joined;
                // Every plain name is there, so the paths with a file run too.
                context.iconExists = [](const QString& name) { return !name.isEmpty(); };
                context.soundExists = [](const QString& name) { return !name.isEmpty(); };
                const ChatOutcome o = ReadChatLine(line, context);
                if (o.kind == ChatOutcome::NotChat) {
                    Check(!line.startsWith(QLatin1String("SY")));
                    continue;
                }
                Check(NoControl(o.sender) && NoControl(o.text));
                if (o.kind == ChatOutcome::Link)
                    Check(IsWebAddress(o.link));
                if (o.kind == ChatOutcome::Shown) {
                    Check(NoControl(o.transcriptLine));
                    Check(o.iconFile.isEmpty() || IsPlainFileName(o.iconFile));
                    Check(o.soundFile.isEmpty() || IsPlainFileName(o.soundFile));
                    Check(!o.quit || role == 0);
                    Check(!o.busyRefusal || (role == 0 && !joined));
                }
            }

    const ShortCut typed = FindShortCut(line);
    Check(typed.entry.isEmpty() ? typed.text == line : typed.text.size() == line.size() - 3);
    Check(CutTranscript(text).size() <= kTranscriptLimit);
    return 0;
}
