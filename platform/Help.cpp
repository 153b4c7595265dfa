/*
 * Shows the manual's HTML pages in a single help window, created on first use and created anew
 * once it has been closed. A keyword becomes a page URL through the table, else through a page of
 * the same name, else it falls back to the contents; the window's text browser then loads that
 * URL, follows its links and keeps the back and forward history. The network address page is
 * different: it is built as a string and has no URL. OpenWindow has to come before any use of the
 * browser, since the window may not exist until then.
 */
#include "Help.h"

#include "Form.h"
#include "Socket.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const QString kContents = QStringLiteral("qrc:/help/index.html");

// Keywords that name a place inside a page rather than a page of their own.
struct Keyword {
    const char* keyword;
    const char* page;
};
// Searched before page names are tried, with a trimmed, lower-case key, so the keywords here must
// be lower case. A keyword with a space, or one that leads to an anchor, works only through this
// table.
constexpr Keyword kKeywords[] = {
    {"connect", "online.html#connect"},
    {"chat", "online.html#chat"},
    {"scoring points", "scoring.html"},
    {"undo", "keys.html#undo"},
    {"previous turn", "saving.html#previous"},
    {"tutorial", "index.html#learning"},
};

// The help window is one of the program's windows: the program's close
// unloads it with the others.
class HelpWindow : public Form {
public:
    HelpWindow() : Form(QStringLiteral("frmHelp"))
    {
        setObjectName(QStringLiteral("frmHelp"));
        setWindowTitle(QStringLiteral("Verrano Help"));
        browser = new QTextBrowser(this);
        browser->setObjectName(QStringLiteral("browser"));
        browser->setOpenLinks(true);
        browser->setOpenExternalLinks(false);
        auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
        auto* back = new QPushButton(QStringLiteral("&Back"), this);
        auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
        auto* close = new QPushButton(QStringLiteral("Close"), this);
        // The history starts empty; the browser's two signals below enable these once there is a
        // page to go to.
        back->setEnabled(false);
        forward->setEnabled(false);
        connect(contents, &QPushButton::clicked, browser, [this] { browser->setSource(QUrl(kContents)); });
        connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
        connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
        connect(close, &QPushButton::clicked, this, [this] { Unload(); });
        connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
        // By the time this is signalled the new page is in place, so the title read is that page's
        // own; a page without one gets the plain title.
        connect(browser, &QTextBrowser::sourceChanged, this, [this] {
            const QString title = browser->documentTitle();
            setWindowTitle(title.isEmpty() ? QStringLiteral("Verrano Help")
                                           : QStringLiteral("Verrano Help - ") + title);
        });
        auto* buttons = new QHBoxLayout;
        for (QPushButton* b : {contents, back, forward})
            buttons->addWidget(b);
        buttons->addStretch(1);
        buttons->addWidget(close);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(browser, 1);
        // At most nine tenths of the screen's free area: where 800 by 600 is free, the window
        // becomes 720 by 540.
        QSize size(760, 640);
        if (const QScreen* s = screen())
            size = size.boundedTo(s->availableSize() * 9 / 10);
        resize(size);
    }

    QTextBrowser* browser = nullptr;
};

FormRef<HelpWindow> frmHelp;

HelpWindow* OpenWindow()
{
    // Asked before get(), which loads the window and would make the answer always false; a window
    // already open is not moved.
    const bool opening = !frmHelp.IsLoaded();
    HelpWindow* w = frmHelp.get();
    if (opening) {
        // In the middle of the screen, where the player looks.
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            QRect frame = w->frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            w->move(frame.topLeft());
        }
    }
    // Opened from a modal dialog (the connection dialog's Help button) the
    // help window must take clicks too: it is modal itself until closed.
    const QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted = modal != nullptr && modal != w ? Qt::ApplicationModal : Qt::NonModal;
    if (w->windowModality() != wanted) {
        // Qt applies a changed modality only when the window is shown again, so it is hidden here
        // and Show below brings it back.
        w->hide();
        w->setWindowModality(wanted);
    }
    w->Show();
    w->raise();
    w->activateWindow();
    return w;
}

bool PageExists(const QUrl& url)
{
    // The path of a qrc URL is the resource name without its leading colon:
    // qrc:/help/keys.html#undo is looked up as :/help/keys.html. The anchor is not part of the
    // path, so it is not checked.
    return QFile::exists(QLatin1Char(':') + url.path());
}

QString AddressesPage()
{
    const QStringList addresses = MachineIPv4Addresses();
    QString html = QStringLiteral(
        "<html><head><title>Your network address</title>"
        "<style>body { font-family: sans-serif; font-size: 11pt; color: #202020; }"
        " h1 { color: #1b4d1b; font-size: 18pt; }</style></head><body>"
        "<h1>Your network address</h1>"
        "<p>To play online, one player hosts the game and the other connects to the host. "
        "The player who connects types the host's address into the connection dialog.</p>");
    if (addresses.isEmpty()) {
        html += QStringLiteral("<p><b>This computer has no network address right now.</b> "
                               "Check that it is connected to a network.</p>");
    } else {
        html += QStringLiteral("<p>When you host, give the other player one of this computer's addresses:</p><ul>");
        for (const QString& a : addresses)
            html += QStringLiteral("<li><tt><b>%1</b></tt></li>").arg(a.toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    html += QStringLiteral(
        "<p>An address that begins with 10., 172.16. to 172.31. or 192.168. is a local network address: "
        "it reaches this computer only from the same home or office network. Across the Internet the other "
        "player needs the address your router has on the Internet, and the router must pass the game's port "
        "(10001 unless you chose another) on to this computer.</p>"
        "<p><a href=\"qrc:/help/online.html#connect\">More about connecting</a></p></body></html>");
    return html;
}

} // namespace

QUrl HelpTopicUrl(const QString& topic)
{
    const QString key = topic.trimmed().toLower();
    if (key.isEmpty() || key == QStringLiteral("contents"))
        return QUrl(kContents);
    for (const Keyword& k : kKeywords)
        if (key == QLatin1String(k.keyword))
            return QUrl(QStringLiteral("qrc:/help/") + QLatin1String(k.page));
    // A keyword may also be a page's own name.
    static const QRegularExpression plain(QStringLiteral("^[a-z]+$"));
    // Letters only, so that a key with a slash, a dot or an anchor never ends up in the page's
    // path.
    if (plain.match(key).hasMatch()) {
        const QUrl page(QStringLiteral("qrc:/help/") + key + QStringLiteral(".html"));
        if (PageExists(page))
            return page;
    }
    return QUrl(kContents);
}

void ShowHelp(const QString& topic)
{
    HelpWindow* w = OpenWindow();
    w->browser->setSource(HelpTopicUrl(topic));
}

bool IsHelpAddress(const QString& address) { return address.startsWith(QStringLiteral("help:")); }

bool OpenHelpAddress(const QString& address)
{
    if (!IsHelpAddress(address))
        return false;
    // Drops the five characters of the prefix: help:connect gives connect, and the prefix alone
    // gives an empty topic, which means the contents.
    const QString what = address.mid(5);
    if (what == QStringLiteral("addresses")) {
        HelpWindow* w = OpenWindow();
        w->browser->setHtml(AddressesPage());
        // Set by hand because setHtml leaves the browser's source as it was, so the sourceChanged
        // handler does not run.
        w->setWindowTitle(QStringLiteral("Verrano Help - Your network address"));
        return true;
    }
    const QUrl url = HelpTopicUrl(what);
    if (!PageExists(url))
        return false;
    OpenWindow()->browser->setSource(url);
    return true;
}

// The check comes first because frmHelp-> would create and load the window merely to answer.
QTextBrowser* HelpBrowser() { return frmHelp.IsLoaded() ? frmHelp->browser : nullptr; }

void CloseHelp() { frmHelp.Unload(); }
