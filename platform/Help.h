#pragma once
// The user's manual: our own HTML pages, kept as the program's resources
// under ":/help/", shown in the help window at the contents or at the topic
// named by a keyword ("Connect").
//
// Help addresses ("help:contents", "help:<keyword>", "help:addresses") name
// the manual's pages for the program's web links; "help:addresses" is a page
// made on the spot that lists this machine's network addresses.

#include <QString>
#include <QUrl>

class QTextBrowser;

// Opens the help window at the manual's contents (an empty topic) or at the
// topic the keyword names; an unknown keyword opens the contents.
void ShowHelp(const QString& topic = QString());

// The page of the manual a keyword names ("qrc:/help/online.html#connect").
QUrl HelpTopicUrl(const QString& topic);

bool IsHelpAddress(const QString& address);
// Shows a help address in the help window; false when it names nothing the
// window can show.
bool OpenHelpAddress(const QString& address);

// The help window's page viewer while the window is open, else nullptr.
QTextBrowser* HelpBrowser();
void CloseHelp();
