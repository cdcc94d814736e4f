/*
 * Runs skinning actions for the registered skin components. PostAction stores one pending action
 * and starts a single-shot delay timer; when it fires, the action runs for the current component
 * and queues windows as steps. The steps then run one per zero-interval timer tick, which keeps
 * the event loop turning between windows. After the last step, the finishing component emits its
 * change signal. An application-wide event filter skins windows as they are shown or activated,
 * and opens a skinned window's menu on Alt+Space.
 */
#include "skin/SkinManager.h"

#include "skin/SkinData.h"
#include "skin/WindowSkinner.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// Shared by every manager, read through ActionDelay and written through SetActionDelay.
int actionDelay = 250;

// The windows of the program's own popup-menu library mark themselves so.
constexpr const char* UnskinnableProperty = "unskinnable";

} // namespace

TSkinManage::TSkinManage() : QObject(qApp)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TSkinManage::StartPendingAction);
    stepTimer_.setSingleShot(true);
    // A zero interval runs the next step on the next pass of the event loop.
    stepTimer_.setInterval(0);
    connect(&stepTimer_, &QTimer::timeout, this, &TSkinManage::RunStep);
}

TSkinManage::~TSkinManage()
{
    // Run state 4 is set first, so Purge and SkinWindow do nothing while the skinners are torn
    // down.
    session_.runState = 4;
    session_.active = false;
    if (hookInstalled_ && qApp)
        qApp->removeEventFilter(this);
    // The windows that outlive the manager get their own frames back. While the application object
    // itself goes, its style and palettes are gone already: the skinners only let go of their windows.
    const bool applicationGoing = !qApp || QCoreApplication::closingDown();
    for (const QPointer<TWndSkinForm>& skinner : skinners_)
        if (skinner) {
            if (applicationGoing)
                skinner->Release();
            else
                skinner->Detach();
            delete skinner;
        }
    // The global pointer is cleared only if it still names this manager.
    if (SkinManager == this)
        SkinManager = nullptr;
}

int TSkinManage::ActionDelay()
{
    return actionDelay;
}

void TSkinManage::SetActionDelay(int milliseconds)
{
    actionDelay = milliseconds;
}

void TSkinManage::InstallHook()
{
    if (hookInstalled_)
        return;
    hookInstalled_ = true;
    qApp->installEventFilter(this);
}

void TSkinManage::Register(TSkinData* data)
{
    // A repeated registration is ignored; the first main-form component to register becomes the
    // main data.
    if (std::find(data_.begin(), data_.end(), data) != data_.end())
        return;
    data_.emplace_back(data);
    if (!mainData_ && data->SkinFormtype == sfMainform)
        mainData_ = data;
}

void TSkinManage::Unregister(TSkinData* data)
{
    // Entries whose component has already been deleted are dropped at the same time.
    std::erase_if(data_, [data](const QPointer<TSkinData>& d) { return !d || d == data; });
    if (mainData_ == data)
        mainData_ = nullptr;
    if (current_ == data)
        current_ = nullptr;
    // Without components the manager starts again as new: a component made later does not inherit
    // the run state and pending action of one that is gone.
    if (data_.empty()) {
        timer_.stop();
        stepTimer_.stop();
        steps_.clear();
        session_ = Session();
    }
}

TSkinData* TSkinManage::MainData() const
{
    return mainData_;
}

void TSkinManage::SetCurrent(TSkinData* data)
{
    current_ = data;
}

TSkinData* TSkinManage::DataFor(const QWidget*) const
{
    // Only components that skin every window exist here; among several the last registered wins.
    for (auto it = data_.rbegin(); it != data_.rend(); ++it)
        if (*it && (*it)->SkinFormtype == sfMainform)
            return *it;
    // With no main-form component, the first entry is returned, which is null if that component is
    // gone.
    return data_.empty() ? nullptr : data_.front().data();
}

void TSkinManage::MarkActivated()
{
    session_.activated = true;
    if (session_.runState == 0)
        session_.runState = 1;
}

void TSkinManage::PostAction(TSkinAction action, int delayMilliseconds)
{
    // Before any window has been activated, Activate and Deactivate only set the flag that the
    // Show and activation events consult; other actions still go through the timer.
    if (session_.runState == 0) {
        // No window was activated yet: windows are skinned as they appear.
        if (action == saActivate)
            session_.active = true;
        else if (action == saDeactivate)
            session_.active = false;
        if (action == saActivate || action == saDeactivate)
            return;
    }
    // A pending Activate survives a later SkinChanged; any other later action replaces the earlier
    // one, e.g. Deactivate then Activate leaves Activate.
    if (!(session_.pending == saActivate && action == saSkinChanged))
        session_.pending = action;
    timer_.setInterval(delayMilliseconds);
    // Restarting the timer pushes the run back, so posts arriving within the delay collapse into
    // one run of the last action.
    timer_.start();
}

void TSkinManage::RunPendingAction()
{
    // Runs everything now, without waiting for the step timer.
    StartPendingAction();
    while (!steps_.empty())
        RunStep();
}

void TSkinManage::StartPendingAction()
{
    timer_.stop();
    // The pending action is cleared even when there is no current component, in which case it is
    // dropped.
    const TSkinAction action = std::exchange(session_.pending, saNone);
    if (!current_)
        return;
    switch (action) {
    case saActivate:
        Activate();
        break;
    case saDeactivate:
        Deactivate();
        break;
    case saSkinChanged:
        ReSkin();
        break;
    case saPurge:
        Purge();
        break;
    case saNone:
        return;
    }
    // current_ is emptied, so a later timeout without SetCurrent does nothing; the component is
    // kept for FinishAction.
    finishing_ = std::exchange(current_, nullptr);
    if (steps_.empty())
        FinishAction();
    else
        RunStep();
}

void TSkinManage::RunStep()
{
    stepTimer_.stop();
    if (steps_.empty())
        return;
    const Step step = steps_.front();
    steps_.erase(steps_.begin());
    // The window may have been destroyed while queued; such a step only counts toward finishing.
    if (step.window) {
        if (TWndSkinForm* skinner = FindSkinner(step.window)) {
            // An existing skinner is rebuilt only for a reframe step of the component being
            // finished; an unskinned window is skinned only if it is still visible.
            if (step.reframe && skinner->Data() == finishing_) {
                skinner->RebuildFrame();
                skinner->Recolour();
            }
        } else if (step.window->isVisible()) {
            SkinWindow(step.window);
        }
    }
    if (steps_.empty())
        FinishAction();
    else
        stepTimer_.start();
}

void TSkinManage::FinishAction()
{
    // The component may have been deleted during the steps; then no signal is sent.
    const QPointer<TSkinData> data = std::exchange(finishing_, nullptr);
    if (data)
        data->DoSkinChanged();
}

void TSkinManage::Activate()
{
    session_.active = true;
    Purge();
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Already-skinned windows are queued without reframe, so RunStep leaves them as they are.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->isVisible())
            QueueWindow(*it, false);
}

void TSkinManage::QueueWindow(QWidget* window, bool reframe)
{
    // A window already waiting keeps its place, and is framed again if either asks for it.
    const auto queued = std::find_if(steps_.begin(), steps_.end(),
                                     [window](const Step& step) { return step.window == window; });
    // Example: A queued without reframe, then A with reframe, gives one step for A with reframe.
    if (queued == steps_.end())
        steps_.push_back({window, reframe});
    else
        queued->reframe = queued->reframe || reframe;
}

void TSkinManage::Deactivate()
{
    session_.active = false;
    stepTimer_.stop();
    // Dropping the queued steps keeps any window from being skinned after deactivation.
    steps_.clear();
    Purge();
    while (!skinners_.empty()) {
        QPointer<TWndSkinForm> skinner = skinners_.front();
        // Each skinner leaves the list before it is detached and deleted.
        skinners_.erase(skinners_.begin());
        if (!skinner)
            continue;
        skinner->Detach();
        if (QWidget* window = skinner->Window())
            window->update();
        delete skinner;
    }
}

void TSkinManage::ReSkin()
{
    Purge();
    for (TWndSkinForm* skinner : Skinners())
        if (skinner->Data() == current_)
            QueueWindow(skinner->Window(), true);
}

void TSkinManage::Purge()
{
    if (session_.runState == 4)
        return;
    std::erase_if(skinners_, [](const QPointer<TWndSkinForm>& skinner) {
        if (!skinner)
            return true;
        // A skinner in state 6, or one whose window is gone, leaves the list and is deleted later
        // from the event loop.
        if (skinner->SkinnerState() == 6 || !skinner->Window()) {
            skinner->deleteLater();
            return true;
        }
        return false;
    });
}

TWndSkinForm* TSkinManage::FindSkinner(const QWidget* window) const
{
    for (const QPointer<TWndSkinForm>& skinner : skinners_)
        if (skinner && skinner->Window() == window && skinner->SkinnerState() != 6)
            return skinner;
    return nullptr;
}

std::vector<TWndSkinForm*> TSkinManage::Skinners() const
{
    std::vector<TWndSkinForm*> live;
    for (const QPointer<TWndSkinForm>& skinner : skinners_)
        if (skinner && skinner->Window())
            live.push_back(skinner);
    return live;
}

bool TSkinManage::Skinnable(const QWidget* window) const
{
    // Non-windows and windows of empty size are never skinned.
    if (!window->isWindow() || window->size().isEmpty())
        return false;
    switch (window->windowType()) {
    case Qt::Popup: // menus and drop-down lists: the popup skinner's, not a window frame
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::ForeignWindow:
        return false;
    default:
        break;
    }
    if (window->property(UnskinnableProperty).toBool())
        return false;
    // The literal tag, whatever the component's DisableTag says.
    if (window->property("Tag").toInt() == 99)
        return false;
    const QString className = QString::fromLatin1(window->metaObject()->className());
    TSkinData* main = mainData_;
    // Window classes whose name contains "preview" are skipped unless the main component has
    // xoPreview.
    if (main && !main->Options.testFlag(xoPreview) &&
        className.contains(QLatin1String("preview"), Qt::CaseInsensitive))
        return false;
    bool doSkin = true;
    // OnFormSkin, when set, decides alone; otherwise the component's class tests apply.
    if (main)
        main->CanSkinForm(className, doSkin);
    return doSkin;
}

bool TSkinManage::SkinWindow(QWidget* window)
{
    if (!session_.active || session_.runState == 4 || !window)
        return false;
    Purge();
    // A window that already has a skinner is not skinned twice.
    if (FindSkinner(window) || !Skinnable(window))
        return false;
    TSkinData* data = DataFor(window);
    // No component, or one with no skin loaded, leaves the window alone.
    if (!data || data->NoSkin())
        return false;
    auto* skinner = new TWndSkinForm(window, data);
    skinners_.emplace_back(skinner);
    skinner->Attach();
    // StartSkinning is queued, so it runs after the current event (such as the Show) has been
    // handled.
    QMetaObject::invokeMethod(skinner, &TWndSkinForm::StartSkinning, Qt::QueuedConnection);
    return true;
}

void TSkinManage::OpenWindowMenuFromKey(QWidget* receiver)
{
    if (TWndSkinForm* skinner = FindSkinner(receiver->window()))
        skinner->WindowMenuAt(receiver->window()->mapToGlobal(receiver->window()->contentsRect().topLeft()));
}

bool TSkinManage::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program passes here: the type decides first.
    switch (event->type()) {
    case QEvent::Show:
        // A window being shown, before the window system maps it: skinned now, no visible re-frame.
        if (session_.active && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            SkinWindow(static_cast<QWidget*>(watched));
        return false;
    case QEvent::WindowActivate:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            // The first activation of any window ends run state 0, after which PostAction sends
            // Activate and Deactivate through the timer.
            if (session_.runState == 0)
                session_.runState = 1;
            if (session_.active)
                SkinWindow(static_cast<QWidget*>(watched));
        }
        return false;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Alt+Space with no other modifier, in a window that has a skinner, is consumed;
        // every other key passes on.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::AltModifier && watched->isWidgetType() &&
            !skinners_.empty() && FindSkinner(static_cast<QWidget*>(watched)->window())) {
            OpenWindowMenuFromKey(static_cast<QWidget*>(watched));
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
