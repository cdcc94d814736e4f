// Every text of the station's self-coloured windows reads on what it stands on, without a skin, under
// the staged skin and under a light one: the login window's captions and messages, the mixer window's
// captions, the file search's check box, and the effects window's captions and check boxes, which read under
// any skin since they keep the window's black. The colours are the pixels of the real windows, not their
// palettes.
#include "FakeMixer.h"
#include "OnScreenBoxes.h"
#include "SkinnedStationFixture.h"
#include "TextContrast.h"

#include "foundation/Base64.h"
#include "foundation/General.h"
#include "library/SearchFiles.h"
#include "platform/IniFile.h"
#include "playout/FX.h"
#include "playout/MixerWindow.h"
#include "shell/UserPassword.h"
#include "skinbuilder/PackageVariant.h"
#include "tests/skin/ControlsFound.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStyleOptionButton>

namespace {

// The web's accessibility guidelines ask 4.5:1 of ordinary text; these are small captions, so nothing
// less will do. Every text here reads at 12:1 or more when it stands on its own window's colour.
constexpr double Readable = 4.5;

// A skin as light as a skin's face may be: the staged package with a near-white face colour.
const QString LightSkin = QStringLiteral("Light.skn");

QByteArray LightPackage()
{
    QFile staged(SONVELA_SKIN_PACKAGE);
    if (!staged.open(QIODevice::ReadOnly))
        return {};
    bool faced = false;
    const QByteArray package =
        skinbuilder::PackageVariant(staged.readAll(), [&faced](skinbuilder::Member& member) {
            if (!member.name.endsWith(QLatin1String(".ini")))
                return;
            QString description = QString::fromLatin1(member.bytes);
            faced = description.contains(QLatin1String("ButtonFace="));
            description.replace(QRegularExpression(QStringLiteral("ButtonFace=[0-9,]*")),
                                QStringLiteral("ButtonFace=250,250,248"));
            member.bytes = description.toLatin1();
        });
    return faced ? package : QByteArray();
}

// Where a control's text stands, in the window's coordinates: a check box's text beside its glyph.
QRect TextPlace(const QWidget* control, const QWidget* window)
{
    QRect place = control->rect();
    if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        place = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    return place.translated(control->mapTo(window, QPoint()));
}

// The look of the control's text in the window as it shows now, once a running skin has taken it over.
TextLook LookInWindow(QWidget* window, const char* control, bool skinned)
{
    // A window not skinned has nothing to wait for.
    EXPECT_TRUE(!skinned || WaitForControlsFound(window)) << qPrintable(window->objectName());
    const auto* shown = window->findChild<const QWidget*>(QLatin1String(control));
    if (!shown) {
        ADD_FAILURE() << control << " not found in " << qPrintable(window->objectName());
        return {};
    }
    return LookOfText(window->grab().toImage().copy(TextPlace(shown, window)));
}

struct WindowText {
    QWidget* (*window)();
    const char* control;
};

// What the login window is given to say each of its messages; its users file holds "bob" with "secret".
struct LoginMessage {
    const char* text;
    const char* user;
    const char* password;
    const char* reentered; // the new user's second entry; null when no second entry is asked
};

class TextContrastStationTest : public SkinnedStationFixture {
protected:
    void SetUp() override
    {
        SkinnedStationFixture::SetUp();
        const QByteArray light = LightPackage();
        ASSERT_FALSE(light.isEmpty());
        WriteProgramFile("skins/" + LightSkin, light);
        platform::IniFile(ProgramFile("users.dat"))
            .WriteString("bob", "password", ScramblePassword("secret", PasswordKey));
        // A card whose playback line has a volume and a mute: the mixer window shows both captions.
        const int card = mixer.AddDevice("Card");
        const uint32_t playback = mixer.AddDestination(card, "Playback", platform::MixerLineSpeakers);
        mixer.AddControl(card, playback, platform::MixerControlVolume, {1000, 1000});
        mixer.AddControl(card, playback, platform::MixerControlMute, {0}, platform::MixerControlUniform);
    }

    // The message the login window shows for the attempt, looked at on screen.
    TextLook LookOfLoginMessage(const LoginMessage& message, bool skinned)
    {
        TextLook look;
        QString shownText;
        OnScreenBoxes boxes([&](QMessageBox& box) {
            EXPECT_TRUE(!skinned || WaitForControlsFound(&box));
            shownText = box.text();
            const auto* label = box.findChild<const QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label)
                look = LookOfText(box.grab().toImage().copy(TextPlace(label, &box)));
        });
        // The operator types into the login window: the box belongs to it.
        FUserPassword->show();
        FUserPassword->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(FUserPassword));
        EXPECT_TRUE(!skinned || WaitForControlsFound(FUserPassword));
        FUserPassword->CBUser->setEditText(QString::fromUtf8(message.user));
        FUserPassword->EPassword->setText(QString::fromUtf8(message.password));
        if (message.reentered)
            dialogs.ExpectInput(QString::fromUtf8(message.reentered));
        FUserPassword->Enter();
        FUserPassword->hide();
        EXPECT_EQ(boxes.Shown(), 1) << message.text;
        EXPECT_EQ(shownText, QString::fromUtf8(message.text));
        return look;
    }

    FakeMixer mixer;
};

} // namespace

TEST_F(TextContrastStationTest, EveryTextReadsOnWhatItStandsOnPlainAndSkinned)
{
    const WindowText windowTexts[] = {
        {[]() -> QWidget* { return FUserPassword; }, "LUser"},
        {[]() -> QWidget* { return FMixer; }, "LVolume"},
        {[]() -> QWidget* { return FMixer; }, "LMuteSelect"},
        {[]() -> QWidget* { return FSearchFiles; }, "CBSearchSubfolders"},
        {[]() -> QWidget* { return FSearchFiles; }, "LFileMask"},
        {[]() -> QWidget* { return FFX; }, "CBRotate"},
        {[]() -> QWidget* { return FFX; }, "Label4"},
    };
    const LoginMessage loginMessages[] = {
        {"Invalid password", "bob", "wrong", nullptr},
        {"Invalid user name", "a/b", "secret", nullptr},
        {"Both passwords are not the same", "carol", "first", "second"},
    };
    const QString skins[] = {QString(), QStringLiteral("Sonvela.skn"), LightSkin};

    std::map<QString, TextLook> looks;
    RunStation({AtFirstShowEnd([&] {
        for (const QString& skin : skins) {
            const QString wearing = skin.isEmpty() ? QStringLiteral("no skin") : skin;
            const bool skinned = !skin.isEmpty();
            if (skinned)
                LoadListedSkin(static_cast<int>(FMain->LBSkin->Items().indexOf(skin)));
            for (const WindowText& text : windowTexts) {
                QWidget* window = text.window();
                window->show();
                looks[wearing + ": " + window->objectName() + "." + text.control] =
                    LookInWindow(window, text.control, skinned);
                window->hide();
            }
            for (const LoginMessage& message : loginMessages)
                looks[wearing + ": login \"" + message.text + "\""] = LookOfLoginMessage(message, skinned);
        }
    })});

    ASSERT_EQ(looks.size(), std::size(skins) * (std::size(windowTexts) + std::size(loginMessages)));
    for (const auto& [what, look] : looks) {
        EXPECT_GE(look.Ratio, Readable) << qPrintable(what)
                                        << QStringLiteral(": ink %1 on %2")
                                               .arg(look.Ink, 6, 16, QLatin1Char('0'))
                                               .arg(look.Ground, 6, 16, QLatin1Char('0'))
                                               .toStdString();
        EXPECT_GE(look.InkPixels, 3) << qPrintable(what); // some text is there at all
    }
}
