// The chat window with a real other side on 127.0.0.1 played by the test:
// the send and its bodies, received lines, the stored phrases and their file,
// the avatar, and the window's scaling and frame.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "online/ChatText.h"
#include "online/frmChat.h"
#include "online/modFrame.h"
#include "online/modNET.h"
#include "online/modNETChat.h"
#include "online/modNETRecords.h"
#include "online/NetProtocol.h"
#include "platform/Dialogs.h"
#include "platform/Line.h"
#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/Socket.h"
#include "platform/Sound.h"
#include "tests/online/NetFixture.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

FrmChat& Chat() { return *frmChat; }

// Catches the addresses the program hands to the browser.
class BrowserCatcher : public QObject {
    Q_OBJECT
public:
    BrowserCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
    ~BrowserCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QStringList opened;
public slots:
    void Open(const QUrl& url) { opened << url.toString(); }
};

void Type(const QString& text) { Chat().Text2->SetText(text); }

// The sound list's entry, picked as the player picks it.
void PickSound(const QString& entry)
{
    Chat().cmdShowSounds_Click();
    const int index = Chat().lstWavs->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    Chat().lstWavs->setCurrentIndex(index);
    Chat().lstWavs_Click();
}

QString LastTranscriptLine()
{
    const QString t = Chat().Text1->Text();
    return t.mid(t.lastIndexOf(QStringLiteral("\r\n")) + 2);
}

} // namespace

class ChatTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        SetMachineAddressesOverride(QStringList{QStringLiteral("192.0.2.7")});
        StartOnline(QStringLiteral("Alice"));
    }

    // The window alone, as joined to a host, without a connection.
    void LoadAsJoined(int role)
    {
        gNetGame = kNetJoined;
        gNetRole = role;
        gOpponentVersion = QStringLiteral("10");
        frmChat.get();
    }

    void Receive(const QString& line)
    {
        QString inbox = line + QLatin1Char('\n');
        GetChatLine(inbox, 1);
        EXPECT_TRUE(inbox.isEmpty());
    }
};

TEST_F(ChatTest, TheSendCarriesEachBodyAndEchoesIt)
{
    ScriptedPeer bob;
    HostAndJoin(bob, [&] {
        FrmChat& c = Chat();
        const int before = gChatMsgCount;

        // Nothing to send: nothing happens and the counter stays.
        Type(QStringLiteral("   "));
        c.Command1_Click();
        EXPECT_EQ(gChatMsgCount, before);

        // A pasted line break (CR LF in the box) goes as blanks: one chat
        // line, and Bob stays.
        Type(QStringLiteral("hi\nGO"));
        c.Command1_Click();
        EXPECT_EQ(bob.ReadLine(), "SY  1#Alice: hi  GO");
        EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Alice: hi  GO"));
        EXPECT_TRUE(c.Text2->Text().isEmpty());

        // The shortcut attaches the Wink icon for this line only.
        Type(QStringLiteral("Hi ;-)"));
        c.Command1_Click();
        EXPECT_EQ(bob.ReadLine(), "SY  2#Alice: ICO Wink.gif!Hi ");
        EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Alice: PIC <Wink> Hi ;-)"));
        EXPECT_FALSE(c.IconAttached());
        EXPECT_TRUE(c.imgIcon->isHidden());

        Type(QStringLiteral("<SLAP>"));
        c.Command1_Click();
        EXPECT_EQ(bob.ReadLine(), "SY  3#Alice: <SMACK>");
        EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Sent: You slapped your opponent! "));
        EXPECT_TRUE(c.imgSlap->isHidden());

        heard_.clear();
        Type(QStringLiteral("<smack>"));
        c.Command1_Click();
        EXPECT_EQ(bob.ReadLine(), "SY  4#Alice: <smack>");
        EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Sent: Smack Slap! (Ouch!) "));
        EXPECT_FALSE(c.imgSlap->isHidden());
        EXPECT_TRUE(heard_.contains(QStringLiteral("slap.wav")));

        // The SLAP sound picked from the list slaps.
        heard_.clear();
        PickSound(QStringLiteral("slap"));
        EXPECT_EQ(bob.ReadLine(), "SY  5#Alice: <SMACK>");
        EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Sent: You slapped your opponent! "));
        EXPECT_TRUE(heard_.contains(QStringLiteral("slap.wav")));

        // A sound typed goes by its bare name, one picked with ".wav".
        heard_.clear();
        Type(QStringLiteral("WAV Ding"));
        c.Command1_Click();
        EXPECT_EQ(bob.ReadLine(), "SY  6#Alice: WAV Ding");
        EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Sent: WAV Ding"));
        EXPECT_EQ(heard_, QStringList{QStringLiteral("Ding")});
        heard_.clear();
        PickSound(QStringLiteral("Ding"));
        EXPECT_EQ(bob.ReadLine(), "SY  7#Alice: WAV Ding.wav");
        EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Sent: WAV Ding"));
        EXPECT_EQ(heard_, QStringList{QStringLiteral("Ding.wav")});

        // A transcript of 4001 characters after the send keeps its last 3700.
        const QString old = QString(3000, QLatin1Char('a')) + QString(991, QLatin1Char('b'));
        c.Text1->SetText(old);
        Type(QStringLiteral("x"));
        c.Command1_Click();
        EXPECT_EQ(bob.ReadLine(), "SY  8#Alice: x");
        const QString whole = old + QStringLiteral("\r\nAlice: x");
        ASSERT_EQ(whole.size(), 4001);
        EXPECT_EQ(c.Text1->Text(), whole.right(3700));

        // The counter goes round to 1 after 32767.
        gChatMsgCount = 32767;
        Type(QStringLiteral("again"));
        c.Command1_Click();
        EXPECT_EQ(bob.ReadLine(), "SY  1#Alice: again");

        EXPECT_FALSE(bob.Closed());
        EXPECT_EQ(gNetGame, 1);

        DialogScript::AnswerButton(vbYes);
        SetupInternet();
        EXPECT_EQ(bob.ReadLine(), "SY  2#Alice Quit!^");
        EXPECT_EQ(bob.ReadLine(), "GO");
    });
}

TEST_F(ChatTest, AReceivedPictureKeepsClearOfTheTurnLabelAndEndsWithTheOnlineGame)
{
    LoadAsJoined(1);
    FrmVorano& w = *frmVorano;
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact layout" : "normal layout");
        if (compact)
            LayoutCompact();
        w.lblTurn->setText(QStringLiteral("\r\nIt's still your turn."));
        Receive(QStringLiteral("SY  2#Bob: ICO Wink.gif!hey"));
        ASSERT_FALSE(w.imgIcon->isHidden());
        EXPECT_FALSE(w.lblTurn->geometry().intersects(w.imgIcon->geometry())) << "the picture covers the turn";
        EXPECT_EQ(w.lblTurn->Lines().join(QString()), QStringLiteral("It's still your turn."));
        // Once the picture goes, the label has the whole room left of the table again.
        Receive(QStringLiteral("SY  3#Bob: ok"));
        EXPECT_EQ(w.lblTurn->geometry().right() + 1, gTableLeft);
    }
    LayoutTable();
    SizeTableAndLabels();
    Receive(QStringLiteral("SY  4#Bob: ICO Wink.gif!bye"));
    ASSERT_FALSE(w.imgIcon->isHidden());
    // Every end of the online game goes through the clean-up.
    frmChat->NetCleanUp();
    FlushDeletes();
    EXPECT_EQ(gNetGame, 0);
    EXPECT_TRUE(w.imgIcon->isHidden()) << "the picture stays after the online game";
    EXPECT_EQ(w.lblTurn->geometry().right() + 1, gTableLeft);
}

TEST_F(ChatTest, ReceivedLinesAreShownPlayedAndAskedAbout)
{
    LoadAsJoined(1);
    FrmVorano& w = *frmVorano;
    FrmChat& c = Chat();
    c.Text1->SetText(QString());

    heard_.clear();
    Receive(QStringLiteral("SY  1#Bob: time: 10:30"));
    EXPECT_EQ(c.Text1->Text(), QStringLiteral("\r\nBob: time: 10:30"));
    EXPECT_EQ(w.lblMessage->text(), QStringLiteral("time: 10:30"));
    EXPECT_EQ(gChatSender, QStringLiteral("Bob: "));
    EXPECT_EQ(heard_, QStringList{QStringLiteral("~110.tmp")});

    Receive(QStringLiteral("SY  2#Bob: ICO Wink.gif!hey"));
    EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Bob: PIC <Wink> hey"));
    EXPECT_FALSE(w.imgIcon->isHidden());
    EXPECT_FALSE(w.imgIcon->Picture().isNull());
    // A hostile name loads nothing, even where the file lies one folder up.
    Receive(QStringLiteral("SY  3#Bob: ICO ../Icons/Wink.gif!x"));
    EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Bob: PIC <../Icons/Wink.gif Picture not found!> x"));
    EXPECT_TRUE(w.imgIcon->Picture().isNull());
    // The next line hides the picture.
    Receive(QStringLiteral("SY  4#Bob: ok"));
    EXPECT_TRUE(w.imgIcon->isHidden());

    heard_.clear();
    Receive(QStringLiteral("SY  5#Bob: WAV Ding.wav"));
    EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Bob: Sound received Ding"));
    EXPECT_EQ(heard_, QStringList{QStringLiteral("Ding.wav")});
    heard_.clear();
    Receive(QStringLiteral("SY  6#Bob: WAV /etc/passwd"));
    EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Bob: Sound received but can't find /etc/passwd"));
    EXPECT_EQ(heard_, QStringList{QStringLiteral("~110.tmp")});

    // A slap: the picture and the sound, nothing in the transcript.
    const QString transcript = c.Text1->Text();
    heard_.clear();
    Receive(QStringLiteral("SY  7#Bob: <slap>"));
    EXPECT_FALSE(c.imgSlap->isHidden());
    EXPECT_EQ(heard_, QStringList{QStringLiteral("slap.wav")});
    EXPECT_EQ(w.lblMessage->text(), QStringLiteral("Bob: sent SLAP!"));
    EXPECT_EQ(c.Text1->Text(), transcript);
    c.imgSlap_Click();
    EXPECT_TRUE(c.imgSlap->isHidden());

    // A link: asked, opened only on Yes, never written.
    BrowserCatcher browser;
    DialogScript::AnswerButton(vbNo);
    Receive(QStringLiteral("SY  8#Bob: https://example.org/a"));
    DialogScript::AnswerButton(vbYes);
    Receive(QStringLiteral("SY  9#Bob: https://example.org/b"));
    EXPECT_EQ(browser.opened, QStringList{QStringLiteral("https://example.org/b")});
    EXPECT_EQ(c.Text1->Text(), transcript);
    ASSERT_EQ(DialogScript::Log().size(), 2U);
    EXPECT_TRUE(DialogScript::Log()[0].prompt.contains(QStringLiteral("https://example.org/a")));

    // The hidden keyword: nothing at all.
    heard_.clear();
    Receive(QStringLiteral("SY 10#Bob: KwMfO x"));
    EXPECT_EQ(c.Text1->Text(), transcript);
    EXPECT_TRUE(heard_.isEmpty());

    // A notice of the host's: the status label too, and the notice sound.
    heard_.clear();
    Receive(QStringLiteral("SY 11#$-VERRANO: Recovering"));
    EXPECT_EQ(LastTranscriptLine(), QStringLiteral("VERRANO: Recovering"));
    EXPECT_FALSE(w.StatusMsg->isHidden());
    EXPECT_EQ(w.StatusMsg->text(), QStringLiteral("Recovering"));
    EXPECT_EQ(heard_, QStringList{QStringLiteral("~108.tmp")});

    // The busy text reaching a joined copy is only shown.
    Receive(QStringLiteral("SY  1#VERRANO: So you want to play with us? Sorry I'm busy!"));
    EXPECT_EQ(gNetGame, 1);

    // A line still without its end stays where it is.
    QString part = QStringLiteral("SY 12#Bob: half");
    GetChatLine(part, 1);
    EXPECT_EQ(part, QStringLiteral("SY 12#Bob: half"));
}

TEST_F(ChatTest, TheBusyRefusalEndsTheAttemptOfARemoteNotYetJoined)
{
    gNetGame = kNetConnecting;
    gNetRole = kNetRemote;
    gOpponentVersion.clear();
    frmChat.get();
    DialogScript::AnswerButton(vbOK);
    Receive(QStringLiteral("SY  1#VERRANO: So you want to play with us? Sorry I'm busy!"));
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Impossible|You cannot join this game. The host is playing "
                                                  "someone else.")});
    EXPECT_EQ(gNetGame, 0);
    EXPECT_EQ(gNetCode, 0);
}

TEST_F(ChatTest, TheQuitNoticeIsShownWithoutItsMark)
{
    LoadAsJoined(1);
    Receive(QStringLiteral("SY  4#Bob Quit!^"));
    EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Bob Quit!"));
    EXPECT_EQ(frmVorano->lblMessage->text(), QStringLiteral("Bob Quit!"));
    EXPECT_EQ(gNetGame, 1);   // the host waits for the GO line
}

TEST_F(ChatTest, ReceivedLinesBeyondTheTranscriptsCapacityPushOutTheOldestWholeLines)
{
    LoadAsJoined(1);
    // Each line shows as "Carol: " and 100 characters, 107 in all; k lines
    // with the breaks between them take 108k - 1 characters, so 606 of them
    // are the most that fit in 65536 (607 would take 65555).
    const auto text = [](int n) { return QStringLiteral("m%1").arg(n, 4, 10, QLatin1Char('0')).leftJustified(100, 'x'); };
    for (int n = 0; n < 1000; ++n)
        Receive(QStringLiteral("SY  1#Carol: ") + text(n));
    const QStringList lines = Chat().Text1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 606);
    EXPECT_EQ(lines.first(), QStringLiteral("Carol: ") + text(394));
    EXPECT_EQ(lines.last(), QStringLiteral("Carol: ") + text(999));
    EXPECT_EQ(frmVorano->lblMessage->text(), text(999));
}

// A flood of chat lines is handled a batch at a time, each batch from a pass of
// the event loop of its own: a key typed into the input line while the flood
// is being handled acts before more than one batch of lines has been handled.
TEST_F(ChatTest, AKeyTypedDuringAFloodOfChatLinesActsWithinOneBatchOfLines)
{
    ScriptedPeer carol;
    JoinAsRemote(carol, [&] {
        constexpr int kFlood = 2000;
        QByteArray flood;
        for (int n = 1; n <= kFlood; ++n)
            flood += "SY " + QByteArray::number(n % 90 + 10) + "#Carol: flood " + QByteArray::number(n) + "\n";
        ASSERT_LT(flood.size(), Winsock::kReceiveLimit);
        // The flood comes in whole while the question about an address is open.
        DialogAnswer no;
        no.button = vbNo;
        no.meanwhile = [&] {
            carol.Send(flood);
            EXPECT_TRUE(Eventually([&] { return frmChat->Winsock1(0)->BytesReceived() == flood.size(); }));
        };
        DialogScript::Answer(no);

        // The key is typed the moment the first line of the flood is handled.
        int handled = 0;
        int handledAtKey = -1;
        SetSoundObserver([&](const QString& path) {
            if (!path.endsWith(QStringLiteral("~110.tmp")) || ++handled != 1)
                return;
            QCoreApplication::postEvent(Chat().Text2, new QKeyEvent(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier,
                                                                    QStringLiteral("k")));
        });
        QObject watch;
        QObject::connect(Chat().Text2, &QPlainTextEdit::textChanged, &watch, [&] {
            if (handledAtKey < 0 && Chat().Text2->toPlainText() == QStringLiteral("k"))
                handledAtKey = handled;
        });
        carol.Send("SY  1#Carol: https://example.com/\n");
        ASSERT_TRUE(Eventually([&] { return handled == kFlood && handledAtKey >= 0; }, 60));
        EXPECT_GE(handledAtKey, 1);
        EXPECT_LE(handledAtKey, kNetLinesPerSlice);
        EXPECT_EQ(LastTranscriptLine(), QStringLiteral("Carol: flood %1").arg(kFlood));
        SetSoundObserver(nullptr);

        DialogScript::AnswerButton(vbYes);
        SetupInternet();
    });
}

TEST_F(ChatTest, StoredPhrasesRoundTripThroughChatSav)
{
    for (int n = 1; n <= kChatButtons; ++n)
        gChatButtonText[n].clear();
    gChatButtonText[1] = QStringLiteral("Good game!");
    gChatButtonText[7] = QStringLiteral("caf\u00e9 ") + QString(120, QLatin1Char('z'));
    gChatButtonText[20] = QStringLiteral("last");
    LoadAsJoined(1);
    EXPECT_EQ(Chat().CmdChat(1)->toolTip(), QStringLiteral("Good game!"));
    EXPECT_EQ(Chat().CmdChat(2)->toolTip(), QStringLiteral("Right-click button to store text"));
    frmChat.Unload();
    FlushDeletes();

    QFile file(gUserPath + QStringLiteral("Net/Chat.sav"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 2000);
    EXPECT_EQ(bytes.mid(0, 100), QByteArray("Good game!") + QByteArray(90, ' '));
    EXPECT_EQ(bytes.mid(100, 100), QByteArray(100, ' '));
    EXPECT_EQ(bytes.mid(600, 100), QByteArray("caf\xe9 ") + QByteArray(95, 'z'));
    EXPECT_EQ(bytes.mid(1900, 100), QByteArray("last") + QByteArray(96, ' '));

    for (QString& phrase : gChatButtonText)
        phrase = QStringLiteral("stale");
    frmChat.get();
    EXPECT_EQ(gChatButtonText[1], QStringLiteral("Good game!"));
    EXPECT_EQ(gChatButtonText[2], QString());
    EXPECT_EQ(gChatButtonText[7], QStringLiteral("caf\u00e9 ") + QString(95, QLatin1Char('z')));
    EXPECT_EQ(gChatButtonText[20], QStringLiteral("last"));
}

TEST_F(ChatTest, StoredPhrasesThatCannotBeReadAreSkippedNamingTheirFile)
{
    // Unreadable whoever runs the game, the system's administrator too.
    const QString path = gUserPath + QStringLiteral("Net/Chat.sav");
    ASSERT_TRUE(QDir().mkpath(path));
    gChatButtonText[4] = QStringLiteral("Well played");
    DialogScript::AnswerButton(vbOK);
    LoadAsJoined(1);
    ASSERT_EQ(DialogScript::Log().size(), 1U);
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("The chat phrases \"") + path +
                                                 QStringLiteral("\" cannot be read: a folder of that name stands in "
                                                                "its place.\r\n\r\nVerrano goes on without it."));
    EXPECT_EQ(DialogScript::Log()[0].style, vbExclamation);
    EXPECT_EQ(Chat().CmdChat(4)->toolTip(), QStringLiteral("Well played")) << "the phrases stay as they were";
    DialogScript::AnswerButton(vbOK);   // nor can they be stored there
    frmChat.Unload();
}

TEST_F(ChatTest, TheEditorStoresAPhraseAndAButtonFillsTheInputLine)
{
    LoadAsJoined(1);
    FrmChat& c = Chat();
    gChatButtonText[3].clear();
    c.CmdChat_MouseDown(3, 2);
    EXPECT_FALSE(c.txtbutton->isHidden());
    EXPECT_EQ(c.txtbutton->Text(), QStringLiteral("Enter button text:"));
    c.txtbutton->SetText(QStringLiteral("Nice\r\nmove"));
    // A click on another button while the editor is open stores the edit first.
    c.CmdChat_Click(5);
    EXPECT_EQ(gChatButtonText[3], QStringLiteral("Nice  move"));
    EXPECT_EQ(c.CmdChat(3)->toolTip(), QStringLiteral("Nice  move"));
    EXPECT_TRUE(c.txtbutton->isHidden());
    EXPECT_EQ(c.Text2->Text(), gChatButtonText[5]);
    c.CmdChat_Click(3);
    EXPECT_EQ(c.Text2->Text(), QStringLiteral("Nice  move"));
}

TEST_F(ChatTest, AFailedWriteOfChatSavIsTold)
{
    LoadAsJoined(1);
    ASSERT_TRUE(QDir(gUserPath + QStringLiteral("Net")).removeRecursively());
    DialogScript::AnswerButton(vbOK);
    frmChat.Unload();
    ASSERT_EQ(DialogScript::Log().size(), 1U);
    EXPECT_TRUE(DialogScript::Log()[0].prompt.startsWith(QStringLiteral("The chat buttons' texts could not be saved.")));
    EXPECT_FALSE(QFileInfo::exists(gUserPath + QStringLiteral("Net")));
}

TEST_F(ChatTest, TheAvatarIsCopiedWhenNeededFittedAndRestoredByCtrlClick)
{
    LoadAsJoined(1);
    FrmChat& c = Chat();
    // The host shows the default picture from the start.
    EXPECT_FALSE(c.ImgAvatar->Picture().isNull());
    EXPECT_FALSE(c.ImgAvatar->isHidden());
    EXPECT_GT(c.ImgAvatar->width(), 50) << c.ImgAvatar->width() << "x" << c.ImgAvatar->height();
    const QString avatars = gUserPath + QStringLiteral("Avatars/");
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QString outside = QDir::tempPath() + QStringLiteral("/verrano-wide-avatar.bmp");
    ASSERT_TRUE(wide.save(outside));

    // From elsewhere: copied in, then shown by the box's width.
    DialogScript::AnswerText(outside);
    c.Add_Avatars();
    EXPECT_TRUE(QFileInfo::exists(avatars + QStringLiteral("verrano-wide-avatar.bmp")));
    EXPECT_EQ(gOpponentAvatar, QStringLiteral("verrano-wide-avatar.bmp"));
    const QRectF fitted = ControlTwips(*c.ImgAvatar);
    EXPECT_NEAR(fitted.height() * 2, fitted.width(), 2);
    QFile::remove(outside);

    // From the folder itself: used where it lies.
    const QStringList before = QDir(avatars).entryList(QDir::Files);
    DialogScript::AnswerText(avatars + QStringLiteral("avatar.jpg"));
    c.Add_Avatars();
    EXPECT_EQ(gOpponentAvatar, QStringLiteral("avatar.jpg"));
    EXPECT_EQ(QDir(avatars).entryList(QDir::Files), before);

    // Cancel keeps the name and fits the picture again.
    DialogScript::AnswerText(QString());
    c.Add_Avatars();
    EXPECT_EQ(gOpponentAvatar, QStringLiteral("avatar.jpg"));

    // Ctrl+click: the default picture again.
    gOpponentAvatar = QStringLiteral("verrano-wide-avatar.bmp");
    c.ScaleAvatar(gOpponentAvatar);
    c.ImgAvatar_MouseUp(1, 2);
    EXPECT_EQ(gOpponentAvatar, QStringLiteral("avatar.jpg"));
    const QRectF square = ControlTwips(*c.ImgAvatar);
    EXPECT_NEAR(square.width(), square.height(), 1);

    // A picture that is not there keeps the size and the picture.
    const QImage shown = c.ImgAvatar->Picture().toImage();
    c.ScaleAvatar(QStringLiteral("missing.jpg"));
    EXPECT_EQ(ControlTwips(*c.ImgAvatar), square);
    EXPECT_EQ(c.ImgAvatar->Picture().toImage(), shown);

    // A plain click slaps the local window only.
    c.ImgAvatar_MouseUp(1, 0);
    EXPECT_FALSE(c.imgSlap->isHidden());
}

TEST_F(ChatTest, TheSizeButtonTwiceReturnsEveryControlAndTheFrameHasEightLines)
{
    LoadAsJoined(1);
    FrmChat& c = Chat();
    struct Kept {
        QWidget* w;
        QRect geometry;
        double points;
    };
    std::vector<Kept> kept;
    for (QWidget* w : c.findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && qobject_cast<LineControl*>(w) == nullptr)
            kept.push_back({w, w->geometry(), w->font().pointSizeF()});
    const QSize size = c.size();

    c.cmdSize_Click();
    EXPECT_NEAR(c.width(), size.width() * 0.8, 1);
    c.cmdSize_Click();
    EXPECT_EQ(c.size(), size);
    for (const Kept& k : kept) {
        EXPECT_EQ(k.w->geometry(), k.geometry) << k.w->objectName().toStdString();
        EXPECT_DOUBLE_EQ(k.w->font().pointSizeF(), k.points) << k.w->objectName().toStdString();
    }

    DrawFormBorderLines(c);
    DrawFormBorderLines(c);
    const QList<LineControl*> lines = c.findChildren<LineControl*>();
    EXPECT_EQ(lines.size(), 8);
    const int w = PxToTwipsX(c.width()), h = PxToTwipsY(c.height());
    const auto at = [&c](const char* name) { return c.findChild<LineControl*>(QLatin1String(name)); };
    ASSERT_NE(at("Line1(3)"), nullptr);
    EXPECT_EQ(at("Line1(3)")->X1(), w - 30);
    EXPECT_EQ(at("Line1(3)")->Y2(), h - 30);
    EXPECT_EQ(at("Line2(3)")->Y1(), h - 30);
    EXPECT_EQ(at("Line2(3)")->X2(), w - 15);
    EXPECT_EQ(at("Line1(1)")->X1(), w - 15);
    EXPECT_EQ(at("Line1(1)")->Y2(), h);
    EXPECT_EQ(at("Line2(1)")->Y1(), h - 15);
    EXPECT_EQ(at("Line2(0)")->X2(), w - 30);
    EXPECT_EQ(at("Line1(2)")->BorderColor(), 0x00E0E0E0);
    EXPECT_EQ(at("Line2(3)")->BorderColor(), 0x00C0C0C0);
}

TEST_F(ChatTest, ShortcutsWhoseIconIsMissingStayInTheText)
{
    LoadAsJoined(1);
    QFile::remove(gUserPath + QStringLiteral("Icons/Sad.gif"));
    Chat().GetIconList();
    EXPECT_EQ(Chat().ShortCutCheck(QStringLiteral("no :-(")), QStringLiteral("no :-("));
    EXPECT_FALSE(Chat().IconAttached());
    EXPECT_EQ(Chat().ShortCutCheck(QStringLiteral("yes :-D")), QStringLiteral("yes "));
    EXPECT_TRUE(Chat().IconAttached());
    EXPECT_EQ(Chat().lstIcons->currentText(), QStringLiteral("Grinning"));
    // Backspace in the empty input line takes the icon off.
    Chat().Text2->SetText(QString());
    int key = 8;
    Chat().Text2_KeyPress(key);
    EXPECT_FALSE(Chat().IconAttached());
}

TEST_F(ChatTest, TheChosenAvatarIsKeptInTheOpponentsRecordAndComesBackWithIt)
{
    LoadAsJoined(1);
    gOpponentName = QStringLiteral("Bob");
    OpenNetOpponent();
    ASSERT_NE(gNetRecordNo, 0);
    const QString avatars = gUserPath + QStringLiteral("Avatars/");
    QImage tall(60, 120, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    ASSERT_TRUE(tall.save(avatars + QStringLiteral("Bob's face.bmp")));

    DialogScript::AnswerText(avatars + QStringLiteral("Bob's face.bmp"));
    Chat().Add_Avatars();
    GetNetRecord(gNetRecordNo);
    EXPECT_EQ(gNetRecord.Avatar.trimmed(), QStringLiteral("Bob's face.bmp"));

    // Ctrl+click shows the default picture and leaves the record alone.
    Chat().ImgAvatar_MouseUp(1, 2);
    GetNetRecord(gNetRecordNo);
    EXPECT_EQ(gNetRecord.Avatar.trimmed(), QStringLiteral("Bob's face.bmp"));

    // Meeting Bob again brings his picture back, fitted by its height.
    frmChat.Unload();
    FlushDeletes();
    LoadAsJoined(1);
    OpenNetOpponent();
    EXPECT_EQ(gOpponentAvatar, QStringLiteral("Bob's face.bmp"));
    const QRectF fitted = ControlTwips(*Chat().ImgAvatar);
    EXPECT_NEAR(fitted.width() * 2, fitted.height(), 2);
}

TEST_F(ChatTest, TheWindowIsSizedForTheScreenItOpensOn)
{
    struct KeepScreen {
        int32_t width = gScreenWidthTw;
        ~KeepScreen() { gScreenWidthTw = width; }
    } keep;
    const int designWidth = TwipsToPxX(9465);
    gScreenWidthTw = 9600;   // 640 pixels: everything to 0.8
    LoadAsJoined(1);
    EXPECT_NEAR(Chat().width(), designWidth * 0.8, 1);
    frmChat.Unload();
    FlushDeletes();

    gScreenWidthTw = 12000;   // 800 pixels: the design size, the transcript 200 narrower
    frmChat.get();
    EXPECT_EQ(Chat().width(), designWidth);
    EXPECT_NEAR(ControlTwips(*Chat().Text1).width(), 3700, 1);

    // A maximised window is not scaled.
    Chat().setWindowState(Qt::WindowMaximized);
    const QSize size = Chat().size();
    ScaleFormToScreen(Chat(), kScaleStep, kScaleSmaller);
    EXPECT_EQ(Chat().size(), size);
}

#include "test_chat.moc"
