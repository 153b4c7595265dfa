#include "Dialogs.h"

#include "Color.h"
#include "DesktopSession.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <deque>

namespace {

struct Script {
    bool enabled = false;
    std::function<void(const ShownDialog&)> onUnscripted;
    std::function<void(const ShownDialog&)> onShown;
    std::deque<DialogAnswer> answers;
    std::vector<ShownDialog> log;
};

Script& TheScript()
{
    static Script script;
    return script;
}

// The answer a box gives when nobody answers it: its cancelling button.
int CancelButton(int style)
{
    switch (style & 7) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel: return vbCancel;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNo: return vbNo;
    default: return vbOK;
    }
}

// Logs a dialog and takes its scripted answer; false when none waits.
bool Scripted(const ShownDialog& shown, DialogAnswer& answer)
{
    Script& s = TheScript();
    s.log.push_back(shown);
    if (s.onShown) {
        const auto onShown = s.onShown;   // the hook may replace itself
        onShown(shown);
    }
    if (s.answers.empty()) {
        if (s.onUnscripted)
            s.onUnscripted(shown);
        return false;
    }
    answer = s.answers.front();
    s.answers.pop_front();
    if (answer.meanwhile)
        answer.meanwhile();
    return true;
}

QMessageBox::Icon IconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

std::vector<std::pair<int, QString>> ButtonsOf(int style)
{
    switch (style & 7) {
    case vbOKCancel: return {{vbOK, "OK"}, {vbCancel, "Cancel"}};
    case vbAbortRetryIgnore: return {{vbAbort, "&Abort"}, {vbRetry, "&Retry"}, {vbIgnore, "&Ignore"}};
    case vbYesNoCancel: return {{vbYes, "&Yes"}, {vbNo, "&No"}, {vbCancel, "Cancel"}};
    case vbYesNo: return {{vbYes, "&Yes"}, {vbNo, "&No"}};
    case vbRetryCancel: return {{vbRetry, "&Retry"}, {vbCancel, "Cancel"}};
    default: return {{vbOK, "OK"}};
    }
}

// "Music (*.mp3)|*.mp3" as the file dialog takes it. The description is shown
// as the program wrote it; the patterns, in both cases so that "SONG.MP3"
// shows too, follow in a group of their own that the dialog does not show.
QStringList FileDialogFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << pattern;
            if (pattern.toUpper() != pattern)
                patterns << pattern.toUpper();
        }
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

} // namespace

QString AppTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Verrano") : name;
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    const QString caption = title.isEmpty() ? AppTitle() : title;
    if (DesktopSession::Ending()) {
        // Nobody is there to answer: the text is kept where a log would find it.
        const QString text = QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        qWarning("%s: %s", qPrintable(caption), qPrintable(text));
        return CancelButton(style);
    }
    if (TheScript().enabled) {
        DialogAnswer answer;
        return Scripted({"MsgBox", prompt, caption, style}, answer) ? answer.button : CancelButton(style);
    }

    QMessageBox box(IconOf(style), caption, prompt, QMessageBox::NoButton, QApplication::activeWindow());
    const auto buttons = ButtonsOf(style);
    const size_t defaultIndex = std::min<size_t>((style >> 8) & 3, buttons.size() - 1);
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* b = box.addButton(buttons[i].second, QMessageBox::ActionRole);
        made.emplace_back(b, buttons[i].first);
        if (i == defaultIndex)
            box.setDefaultButton(b);
        if (buttons[i].first == CancelButton(style))
            box.setEscapeButton(b);
    }
    box.exec();
    for (const auto& [button, result] : made)
        if (box.clickedButton() == button)
            return result;
    return CancelButton(style);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const QString caption = title.isEmpty() ? AppTitle() : title;
    if (DesktopSession::Ending())
        return QString();
    if (TheScript().enabled) {
        DialogAnswer answer;
        return Scripted({"InputBox", prompt, caption, 0}, answer) ? answer.text : QString();
    }
    bool ok = false;
    QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal,
                                         defaultText, &ok);
    return ok ? text : QString();
}

QAction* PopupMenu(QMenu* menu, QAction* defaultEntry)
{
    if (DesktopSession::Ending())
        return nullptr;
    if (TheScript().enabled) {
        QStringList captions;
        for (QAction* entry : menu->actions())
            captions << entry->text();
        DialogAnswer answer;
        if (!Scripted({"PopupMenu", captions.join(QLatin1Char('\n')),
                       defaultEntry != nullptr ? defaultEntry->text() : QString(), 0},
                      answer))
            return nullptr;
        for (QAction* entry : menu->actions())
            if (!answer.text.isEmpty() && entry->text() == answer.text) {
                entry->trigger();
                return entry;
            }
        return nullptr;
    }
    menu->setDefaultAction(defaultEntry);
    QAction* chosen = menu->exec(QCursor::pos());
    menu->setDefaultAction(nullptr);
    return chosen;
}

bool ShowColor(int32_t& colour)
{
    if (DesktopSession::Ending())
        return false;
    if (TheScript().enabled) {
        DialogAnswer answer;
        if (!Scripted({"ShowColor", QString(), QString(), 0}, answer) || answer.button == vbCancel)
            return false;
        colour = answer.text.toInt();
        return true;
    }
    const QColor chosen = QColorDialog::getColor(ColorFromBgr(colour), QApplication::activeWindow());
    if (!chosen.isValid())
        return false;
    colour = BgrFromColor(chosen);
    return true;
}

QString ShowOpen(const QString& title, const QString& filter, const QString& startFolder)
{
    if (DesktopSession::Ending())
        return QString();
    if (TheScript().enabled) {
        DialogAnswer answer;
        return Scripted({"ShowOpen", startFolder, title, 0}, answer) ? answer.text : QString();
    }
    QFileDialog dialog(QApplication::activeWindow(), title, startFolder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(FileDialogFilters(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

namespace DialogScript {

void Enable(std::function<void(const ShownDialog&)> onUnscripted)
{
    TheScript().enabled = true;
    TheScript().onUnscripted = std::move(onUnscripted);
}

void Disable() { TheScript().enabled = false; }
void OnShown(std::function<void(const ShownDialog&)> onShown) { TheScript().onShown = std::move(onShown); }
bool Enabled() { return TheScript().enabled; }
void Answer(const DialogAnswer& answer) { TheScript().answers.push_back(answer); }
void AnswerButton(int button) { Answer({button, QString()}); }
void AnswerText(const QString& text) { Answer({vbOK, text}); }
void ClearAnswers() { TheScript().answers.clear(); }
int Pending() { return static_cast<int>(TheScript().answers.size()); }
const std::vector<ShownDialog>& Log() { return TheScript().log; }
void ClearLog() { TheScript().log.clear(); }

} // namespace DialogScript
