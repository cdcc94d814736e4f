// Which control of a skinned window gets which binding: one window holding one of each control class,
// tagged controls and groups, class-map lines; controls shown after the take-over; a message box; and
// what a binding does to its control and gives back.
#include "skin/ControlDiscovery.h"
#include "ControlsFound.h"
#include "SkinKit.h"
#include "controls/LXButton.h"
#include "controls/LXTrackBar.h"
#include "foundation_gui/OwnColours.h"
#include "platform_gui/PageControl.h"
#include "skin/SkinBinding.h"
#include "skin/SkinManager.h"
#include "skin/WindowSkinner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Classes the tests' class-map lines name.
class MapNilFrame : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
};

// The map line "maplineedit=Edit" names this class in lower case, so binding it as an edit shows
// the map ignores case; the frameless instance still stays unbound, as a frameless plain edit
// does.
class MapLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

using Kind = TSkinnerKind;

// One table row: the name is both the object name looked up and the trace label, an empty kind
// means no binding is expected, and mode and colour default to Style and false, so rows spell them
// out only when they differ.
struct Expected {
    const char* name;
    std::optional<Kind> kind;
    TBindingMode mode = TBindingMode::Style;
    bool colour = false;
};

// Makes a T as a child of the parent and names it. It also appends it to the parent's layout when
// there is one, so controls stack in the window's column without each call site touching the
// layout.
template <typename T> T* Add(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(name);
    if (parent->layout())
        parent->layout()->addWidget(widget);
    return widget;
}

// Builds a tagged group box holding two radio buttons named "<name>.a" and "<name>.b", so the
// table can reach each one. With tag 99 the group and both radios are expected unbound; with 0 all
// three are bound.
QGroupBox* RadioGroup(QWidget* parent, const char* name, int tag)
{
    auto* group = Add<QGroupBox>(parent, name);
    group->setProperty("Tag", tag);
    auto* layout = new QVBoxLayout(group);
    for (const char* item : {"a", "b"}) {
        auto* radio = new QRadioButton(item, group);
        radio->setObjectName(QString::fromLatin1(name) + u'.' + QLatin1String(item));
        layout->addWidget(radio);
    }
    return group;
}

// One of each control class the discovery knows, and the cases around them.
struct ControlsWindow : PlainWindow {
    // Builds every control before the window is skinned, so discovery finds them all in its first
    // pass at the take-over.
    ControlsWindow()
    {
        resize(600, 900);
        // The layout is installed on the window by its parent argument, and it must exist before
        // the Add calls, since Add only appends to a layout that is already there.
        new QVBoxLayout(this);
        Add<QPushButton>(this, "push");
        // A 16×16 black icon turns this push button into a glyph button, which xcBitBtn switches
        // apart from plain buttons.
        QPixmap glyph(16, 16);
        glyph.fill(Qt::black);
        Add<QPushButton>(this, "glyph")->setIcon(QIcon(glyph));
        // The library button is bound by interception rather than by style.
        Add<TLXButton>(this, "lxbutton");
        // The class-map line "TLXTrackBar=panel" in the first test makes this a colour Box; in the
        // other tests it keeps whatever the class tests give it.
        Add<TLXTrackBar>(this, "lxtrackbar");
        Add<QCheckBox>(this, "check");
        // Tag 99 keeps a control out of discovery; the handler test shows it is not even offered
        // to OnSkinControl.
        Add<QCheckBox>(this, "checkTagged")->setProperty("Tag", 99);
        Add<QRadioButton>(this, "radio");
        RadioGroup(this, "radioGroup", 0);
        RadioGroup(this, "radioGroupTagged", 99);
        // Unlike the tagged radio group, a tagged plain group leaves its child push button bound,
        // so the tag's reach differs by group kind.
        auto* plainGroup = Add<QGroupBox>(this, "groupTagged");
        plainGroup->setProperty("Tag", 99);
        auto* groupLayout = new QVBoxLayout(plainGroup);
        groupLayout->addWidget(Add<QPushButton>(plainGroup, "groupTagged.push"));
        Add<QFrame>(this, "panel");
        Add<QLabel>(this, "label");
        // Mapped to "nil" by the first test, so a frame that would otherwise be a Box gets no
        // binding.
        Add<MapNilFrame>(this, "mapNil");
        Add<MapLineEdit>(this, "mapEditFramed");
        Add<MapLineEdit>(this, "mapEditFrameless")->setFrame(false);
        Add<QLineEdit>(this, "edit");
        // A frameless edit gets no Edit binding; only framed edits do.
        Add<QLineEdit>(this, "editFrameless")->setFrame(false);
        // Editable so the combo owns a line edit, which the first test checks is not bound on its
        // own.
        Add<QComboBox>(this, "combo")->setEditable(true);
        Add<QSpinBox>(this, "spin");
        Add<QProgressBar>(this, "progress");
        Add<QSlider>(this, "slider");
        Add<QListWidget>(this, "list");
        Add<QTreeWidget>(this, "tree");
        // Two pages: a plain widget and a scroll area. The scroll area is bound as a tab sheet
        // while its bars are bound as scroll bars.
        auto* tabs = Add<QTabWidget>(this, "tabs");
        auto* page = new QWidget;
        page->setObjectName("page");
        tabs->addTab(page, "Page");
        auto* scrolledPage = new QScrollArea;
        scrolledPage->setObjectName("scrolledPage");
        tabs->addTab(scrolledPage, "Scrolled page");
        // The platform page control and its page both bind by interception, as Tab and TabSheet.
        auto* pages = Add<platform::TPageControl>(this, "pages");
        auto* ownPage = new QWidget;
        ownPage->setObjectName("pages.page");
        pages->AddPage(ownPage, "Own page");
        // Enabling the grip gives the status bar a QSizeGrip child, which the first test expects
        // to share the bar's StatusBar binding instead of getting a Sizer.
        Add<QStatusBar>(this, "status")->setSizeGripEnabled(true);
        // A free-standing grip, by contrast, is bound as a Sizer.
        Add<QSizeGrip>(this, "grip");
        Add<QToolButton>(this, "speed");
    }
};

// Returns null when the registry holds no binding for the widget.
const TSkinBinding* BindingOf(const QWidget* widget)
{
    return SkinBindings().Find(widget);
}

// ASSERT_NE only returns from this helper, so a missing widget fails its own row and the calling
// loop goes on with the next rows.
void ExpectBinding(const QWidget* widget, const Expected& expected)
{
    SCOPED_TRACE(expected.name);
    ASSERT_NE(widget, nullptr);
    const TSkinBinding* binding = BindingOf(widget);
    if (!expected.kind) {
        EXPECT_EQ(binding, nullptr);
        return;
    }
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->Kind, *expected.kind);
    EXPECT_EQ(binding->Mode, expected.mode);
    EXPECT_EQ(binding->Colour, expected.colour);
}

} // namespace

// The three class-map lines are set before the window is built and skinned, so discovery reads
// them at the take-over: one unbinds a frame, one matches a class in another case, and one turns
// the library track bar into a transparent panel.
TEST(ControlDiscovery, EachControlClassGetsItsBinding)
{
    SkinKit kit;
    kit.data->Skin3rd = {QStringLiteral("MapNilFrame=nil"), QStringLiteral("maplineedit=Edit"),
                         QStringLiteral("TLXTrackBar=panel")};
    ControlsWindow window;
    kit.ShowSkinned(window);

    const auto find = [&window](const char* name) { return window.findChild<QWidget*>(name); };
    const std::vector<Expected> table = {
        {"push", Kind::Button},
        {"glyph", Kind::Button},
        {"lxbutton", Kind::Button, TBindingMode::Intercept},
        {"lxtrackbar", Kind::Box, TBindingMode::Style, true},
        {"check", Kind::CheckBox},
        {"checkTagged", std::nullopt},
        {"radio", Kind::RadioButton},
        {"radioGroup", Kind::GroupBox, TBindingMode::Style, true},
        {"radioGroup.a", Kind::RadioButton},
        {"radioGroup.b", Kind::RadioButton},
        {"radioGroupTagged", std::nullopt},
        {"radioGroupTagged.a", std::nullopt},
        {"radioGroupTagged.b", std::nullopt},
        {"groupTagged", std::nullopt},
        {"groupTagged.push", Kind::Button},
        {"panel", Kind::Box, TBindingMode::Style, true},
        {"label", std::nullopt},
        {"mapNil", std::nullopt},
        {"mapEditFramed", Kind::Edit},
        {"mapEditFrameless", std::nullopt},
        {"edit", Kind::Edit},
        {"editFrameless", std::nullopt},
        {"combo", Kind::ComboBox},
        {"spin", Kind::UpDown},
        {"progress", Kind::Progress},
        {"slider", Kind::TrackBar},
        {"list", Kind::ScrollBar},
        {"tree", Kind::ScrollBar},
        {"tabs", Kind::Tab},
        {"page", Kind::TabSheet, TBindingMode::Intercept},
        {"pages", Kind::Tab, TBindingMode::Intercept},
        {"pages.page", Kind::TabSheet, TBindingMode::Intercept},
        {"status", Kind::StatusBar, TBindingMode::Intercept},
        {"grip", Kind::Sizer},
        {"speed", Kind::SpeedButton},
    };
    // Every row is checked even after a failure, since ExpectBinding reports through gtest and
    // each row carries its own trace.
    for (const Expected& expected : table)
        ExpectBinding(find(expected.name), expected);

    // The parts: a scroll area's bars, a tab widget's bar and a tree's header are bound; the edits
    // working inside a combo box and a spin box are not.
    auto* list = window.findChild<QListWidget*>("list");
    // A list widget is bound as a scroll bar, and so is each of its two bars.
    ExpectBinding(list->verticalScrollBar(), {"list bar", Kind::ScrollBar});
    ExpectBinding(list->horizontalScrollBar(), {"list horizontal bar", Kind::ScrollBar});
    ExpectBinding(window.findChild<QTabWidget*>("tabs")->tabBar(), {"tab bar", Kind::Tab});
    // A status bar's grip is the bar's corner, painted with the bar: no size-grip skinner of its own.
    ExpectBinding(window.findChild<QStatusBar*>("status")->findChild<QSizeGrip*>(),
                  {"status bar's grip", Kind::StatusBar, TBindingMode::Intercept});
    // A page that scrolls: a tab sheet whose bars are bound as scroll bars.
    auto* scrolledPage = window.findChild<QScrollArea*>("scrolledPage");
    // A scroll area on a tab page is bound as a sheet by interception, yet its bar still gets a
    // ScrollBar binding.
    ExpectBinding(scrolledPage, {"scrolled page", Kind::TabSheet, TBindingMode::Intercept});
    ExpectBinding(scrolledPage->verticalScrollBar(), {"scrolled page's bar", Kind::ScrollBar});
    // The tree's header gets a Header binding apart from the tree's own ScrollBar one.
    ExpectBinding(window.findChild<QTreeWidget*>("tree")->header(), {"header", Kind::Header});
    ExpectBinding(window.findChild<QComboBox*>("combo")->lineEdit(), {"combo edit", std::nullopt});
    ExpectBinding(window.findChild<QSpinBox*>("spin")->findChild<QLineEdit*>(), {"spin edit", std::nullopt});
    // The map's "panel" makes the library's track bar transparent.
    EXPECT_TRUE(window.findChild<TLXTrackBar*>("lxtrackbar")->Transparent());
}

// Each case clears the listed switches from SkinControls on a fresh kit and window, then checks
// only the rows it names.
TEST(ControlDiscovery, SkinControlsGateTheClassTests)
{
    struct Case {
        const char* what;
        TSkinControlTypes off;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"buttons, panels and scroll bars off",
         TSkinControlTypes(xcButton | xcPanel | xcScrollbar),
         {{"push", std::nullopt},
          {"glyph", Kind::Button},
          {"panel", std::nullopt},
          {"list", std::nullopt},
          {"tree", std::nullopt},
          // Radio groups follow the radio buttons' switch.
          {"radioGroup", Kind::GroupBox, TBindingMode::Style, true},
          {"check", Kind::CheckBox}}},
        // A glyph button has a switch of its own.
        {"glyph buttons off", TSkinControlTypes(xcBitBtn), {{"push", Kind::Button}, {"glyph", std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinKit kit;
        // Clearing bits rather than assigning leaves every other control type switched on, so the
        // unaffected rows still show their class-test binding.
        kit.data->SkinControls &= ~c.off;
        ControlsWindow window;
        kit.ShowSkinned(window);
        for (const Expected& expected : c.expected)
            ExpectBinding(window.findChild<QWidget*>(expected.name), expected);
    }
}

// The handler is installed before ShowSkinned, so it is consulted for each discovered control at
// the take-over. A returned request wins over the class map and the class tests, and nullopt falls
// through to them.
TEST(ControlDiscovery, TheApplicationsOnSkinControlHandlerDecidesBeforeTheClassMapAndTheClassTests)
{
    SkinKit kit;
    ControlsWindow window;
    QStringList asked;
    kit.data->OnSkinControl = [&](TWndSkinForm& sender, const TSkinData& data, QWidget& form,
                                  QWidget& control,
                                  const QString& controlClass) -> std::optional<TBindingRequest> {
        EXPECT_EQ(sender.Window(), &window);
        EXPECT_EQ(&data, kit.data.get());
        EXPECT_EQ(&form, &window);
        asked.append(control.objectName() + u'=' + controlClass);
        if (control.objectName() == QLatin1String("push"))
            return TBindingRequest{Kind::Box, TBindingMode::Style, true};
        if (control.objectName() == QLatin1String("lxtrackbar"))
            return TBindingRequest{Kind::Progress};
        return std::nullopt;
    };
    kit.ShowSkinned(window);

    for (const Expected& expected : std::vector<Expected>{
             {"push", Kind::Box, TBindingMode::Style, true}, // in place of the class test's button
             {"lxtrackbar", Kind::Progress},                 // in place of the class map's panel
             {"check", Kind::CheckBox},                      // none given: the class test
             {"checkTagged", std::nullopt}})
        ExpectBinding(window.findChild<QWidget*>(expected.name), expected);
    // The class name passed to the handler is upper-cased, as in "push=QPUSHBUTTON".
    EXPECT_TRUE(asked.contains("push=QPUSHBUTTON"));
    EXPECT_FALSE(asked.contains("checkTagged=QCHECKBOX")); // the DisableTag comes first
}

// Dropping the skin's Tabs section leaves both the tab widget and its page without bindings, while
// the rest of the window is skinned as usual.
TEST(ControlDiscovery, TabsNeedTheSkinsTabsObject)
{
    SkinKit kit;
    skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    fixture.DropSection("Tabs");
    ControlsWindow window;
    kit.ShowSkinned(window, fixture);
    ExpectBinding(window.findChild<QWidget*>("tabs"), {"tabs", std::nullopt});
    ExpectBinding(window.findChild<QWidget*>("page"), {"page", std::nullopt});
}

// Controls created or shown after ShowSkinned must still be picked up: a button added to the
// layout, and a new tab page holding a list.
TEST(ControlDiscovery, ControlsShownAfterTheTakeOverAreBound)
{
    SkinKit kit;
    ControlsWindow window;
    kit.ShowSkinned(window);

    auto* late = new QPushButton("Late", &window);
    window.layout()->addWidget(late);
    late->show();
    auto* tabs = window.findChild<QTabWidget*>("tabs");
    auto* page = new QWidget;
    auto* pageList = new QListWidget(page);
    tabs->addTab(page, "Late page");
    // Making the late page current shows it; the processEvents call then delivers the pending
    // events before the bindings are checked.
    tabs->setCurrentWidget(page);
    QCoreApplication::processEvents();

    ExpectBinding(late, {"late button", Kind::Button});
    ExpectBinding(page, {"late page", Kind::TabSheet, TBindingMode::Intercept});
    ExpectBinding(pageList, {"list on the late page", Kind::ScrollBar});
    ExpectBinding(pageList->verticalScrollBar(), {"its bar", Kind::ScrollBar});
}

// The message box is a separate top-level window shown after the owner is skinned. The assertion
// stops the test if WaitForControlsFound reports false.
TEST(ControlDiscovery, AMessageBoxBindsItsButtonAndNotItsText)
{
    SkinKit kit;
    PlainWindow owner;
    kit.ShowSkinned(owner);

    QMessageBox box(QMessageBox::Information, "Box", "Some text", QMessageBox::Ok);
    box.show();
    ASSERT_TRUE(WaitForControlsFound(&box));
    ExpectBinding(box.button(QMessageBox::Ok), {"OK", Kind::Button});
    for (const QLabel* label : box.findChildren<QLabel*>())
        ExpectBinding(label, {"label", std::nullopt});
}

// The first line whose key equals the whole class name, ignoring case, wins. So "TLXEdit" takes
// "edit" from "tlxedit=Edit" ahead of "TLXEdit=panel", and "TLXEdi" matches nothing.
TEST(ControlDiscovery, ClassMapMatchesTheWholeNameInAnyCase)
{
    const QStringList map = {QStringLiteral("TLXEditor=combobox"), QStringLiteral("tlxedit=Edit"),
                             QStringLiteral("TLXEdit=panel")};
    EXPECT_EQ(ClassMapKind(map, QStringLiteral("TLXEdit")), QStringLiteral("edit"));
    EXPECT_EQ(ClassMapKind(map, QStringLiteral("TLXEditor")), QStringLiteral("combobox"));
    EXPECT_EQ(ClassMapKind(map, QStringLiteral("TLXEdi")), std::nullopt);
    // A 60-character value comes back cut to 50 characters.
    EXPECT_EQ(ClassMapKind({QStringLiteral("A=") + QString(60, u'x')}, QStringLiteral("A"))->size(), 50);
}

// A second Attach on a bound control returns the existing binding unchanged: its kind stays Button
// although CheckBox was asked, and the skinner's binding count does not grow.
TEST(SkinBinding, AttachingTwiceKeepsOneBinding)
{
    SkinKit kit;
    ControlsWindow window;
    kit.ShowSkinned(window);
    TWndSkinForm* skinner = SkinKit::SkinnerOf(&window);
    auto* push = window.findChild<QPushButton*>("push");
    const size_t count = SkinBindings().BindingsOf(skinner).size();

    TSkinBinding* again = SkinBindings().Attach(push, {Kind::CheckBox}, skinner);
    EXPECT_EQ(again, BindingOf(push));
    EXPECT_EQ(again->Kind, Kind::Button);
    EXPECT_EQ(SkinBindings().BindingsOf(skinner).size(), count);
}

// The button face is painted from button.bmp while the binding is enabled. Once it is switched
// off, PaintContext gives nothing and the base style paints; switching it back on restores the
// skin.
TEST(SkinBinding, ASwitchedOffButtonShowsTheBaseLookAndTheSkinAgainWhenSwitchedOn)
{
    SkinKit kit;
    skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    ControlsWindow window;
    kit.ShowSkinned(window, fixture);
    auto* push = window.findChild<QPushButton*>("push");
    const int buttons = fixture.Image("button.bmp")->objectId;
    // Inside the face's left edge, beside the caption.
    const QPoint face(5, push->height() / 2);
    const auto faceObject = [push, face] { return ObjectAt(push->grab().toImage(), face); };
    ASSERT_EQ(faceObject(), buttons);

    SkinBindings().SetEnabled(push, false);
    EXPECT_NE(faceObject(), buttons);
    EXPECT_FALSE(TSkinBindings::PaintContext(*BindingOf(push), *push->style()));
    SkinBindings().SetEnabled(push, true);
    EXPECT_EQ(faceObject(), buttons);
}

// Before skinning, the group gets its own dark green palette with auto-fill, the panel keeps its
// inherited one, and the track bar gets maroon. The skin gives all of them the face colour, and
// deactivating it must return each to exactly what it had.
TEST(SkinBinding, ColourControlsWearTheFaceAndGetTheirOwnBackWhenTheSkinGoes)
{
    SkinKit kit;
    ControlsWindow window;
    auto* panel = window.findChild<QFrame*>("panel");
    auto* group = window.findChild<QGroupBox*>("radioGroup");
    QPalette own = group->palette();
    own.setColor(QPalette::Window, Qt::darkGreen);
    group->setPalette(own);
    group->setAutoFillBackground(true);
    const QColor inherited = panel->palette().color(QPalette::Window);
    window.findChild<TLXTrackBar*>("lxtrackbar")->SetColor(platform::clMaroon);
    kit.ShowSkinned(window);

    const QColor face = kit.data->FaceColor();
    for (QWidget* control : {static_cast<QWidget*>(panel), static_cast<QWidget*>(group)}) {
        EXPECT_EQ(control->palette().color(QPalette::Window), face);
        EXPECT_EQ(control->palette().color(QPalette::Button), face);
        EXPECT_TRUE(control->autoFillBackground());
    }

    // The library's controls paint with their own Color: one of its own, or the parent's.
    auto* ownColour = window.findChild<TLXTrackBar*>("lxtrackbar");
    EXPECT_EQ(ownColour->Color(), kit.data->Description().Colours.ButtonFace);

    // RunPending runs the work queued by deactivation; only after it are the bindings removed and
    // colours restored.
    kit.data->SetActive(false);
    kit.RunPending();
    EXPECT_EQ(BindingOf(panel), nullptr);
    EXPECT_FALSE(panel->autoFillBackground());
    EXPECT_FALSE(panel->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(panel->palette().color(QPalette::Window), inherited);
    EXPECT_TRUE(group->autoFillBackground());
    EXPECT_TRUE(group->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(group->palette().color(QPalette::Window), QColor(Qt::darkGreen));
    EXPECT_EQ(ownColour->Color(), platform::clMaroon);
    EXPECT_FALSE(ownColour->ParentColor());
}

// A track bar following its parent colour is switched to the face colour with ParentColor cleared,
// and ParentColor comes back once the skin is deactivated.
TEST(SkinBinding, ALibraryControlFollowingItsParentFollowsItAgainWhenTheSkinGoes)
{
    SkinKit kit;
    ControlsWindow window;
    auto* bar = window.findChild<TLXTrackBar*>("lxtrackbar");
    bar->SetParentColor(true);
    kit.ShowSkinned(window);
    EXPECT_EQ(bar->Color(), kit.data->Description().Colours.ButtonFace);
    EXPECT_FALSE(bar->ParentColor());
    kit.data->SetActive(false);
    kit.RunPending();
    EXPECT_TRUE(bar->ParentColor());
}

// With xoParentBackGround the panel's palette still takes the face colour, but auto-fill stays off
// so the parent shows through.
TEST(SkinBinding, WithParentBackgroundTheColourControlsDoNotFill)
{
    SkinKit kit;
    kit.data->Options |= xoParentBackGround;
    ControlsWindow window;
    kit.ShowSkinned(window);
    auto* panel = window.findChild<QFrame*>("panel");
    EXPECT_EQ(panel->palette().color(QPalette::Window), kit.data->FaceColor());
    EXPECT_FALSE(panel->autoFillBackground());
}

// The parent's background shows around a button or check box that asks for it by its tag, and around
// every one on a window that paints its own colour (black, with light captions), never around a panel.
TEST(SkinBinding, ButtonsTaggedTransparentOrOnASelfColouredWindowShowTheirParent)
{
    // The three booleans are the expected Transparent flags of the push button, check box and
    // radio button in each case.
    struct Case {
        const char* name;
        bool tagPush;
        bool selfColoured;
        bool push, check, radio;
    };
    const Case cases[] = {
        {"face-coloured window", false, false, false, false, false},
        {"push button tagged", true, false, true, false, false},
        {"self-coloured window", false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinKit kit;
        ControlsWindow window;
        auto* push = window.findChild<QPushButton*>("push");
        if (c.tagPush)
            push->setProperty("Tag", 5555);
        if (c.selfColoured)
            PaintOwnBackground(&window, Qt::black);
        kit.ShowSkinned(window);
        EXPECT_EQ(BindingOf(push)->Transparent, c.push);
        EXPECT_EQ(BindingOf(window.findChild<QCheckBox*>("check"))->Transparent, c.check);
        EXPECT_EQ(BindingOf(window.findChild<QRadioButton*>("radio"))->Transparent, c.radio);
        // A panel is never transparent, in any of the cases.
        EXPECT_FALSE(BindingOf(window.findChild<QFrame*>("panel"))->Transparent);
        if (c.selfColoured) {
            // A caption-less check box, as the mixer's "Mute/Select": black around its box, no band of
            // the face across the window.
            auto* check = window.findChild<QCheckBox*>("check");
            const QImage shown = window.grab().toImage();
            const QRect box = check->geometry();
            // Two pixels inside the check box's right edge at its vertical centre, in window
            // coordinates because the check box's parent is the window; masking with 0xFFFFFF
            // drops alpha before comparing with black.
            const QPoint beside(box.right() - 2, box.center().y());
            EXPECT_EQ(shown.pixel(beside) & 0xFFFFFF, 0x000000u)
                << std::hex << (shown.pixel(beside) & 0xFFFFFF) << " for face "
                << (kit.data->FaceColor().rgb() & 0xFFFFFF);
        }
    }
}

// Deleting a bound control removes its binding at once, with no pending run needed: the skinner's
// count drops by one and the old address finds nothing.
TEST(SkinBinding, ADestroyedControlLeavesNoBinding)
{
    SkinKit kit;
    ControlsWindow window;
    kit.ShowSkinned(window);
    TWndSkinForm* skinner = SkinKit::SkinnerOf(&window);
    const size_t count = SkinBindings().BindingsOf(skinner).size();
    QWidget* push = window.findChild<QPushButton*>("push");
    delete push;
    EXPECT_EQ(SkinBindings().BindingsOf(skinner).size(), count - 1);
    EXPECT_EQ(BindingOf(push), nullptr);
}

#include "ControlDiscoveryTest.moc"
