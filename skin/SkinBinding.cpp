/*
 * Keeps one binding per skinned widget in a hash keyed by the widget, shared between the skin
 * style (which looks bindings up with Find) and this object's paint-event filter. Attach snapshots
 * what the widget had, then changes it: hover tracking, and optionally the face colour and the
 * event filter. Release undoes these changes in reverse, and the destroyed signal drops the entry
 * of a widget that dies while bound. Painting goes through PaintContext, which yields nothing
 * unless the binding is on and its window skinner is running with a loaded skin.
 */
#include "skin/SkinBinding.h"

#include "controls/LXControlBase.h"
#include "foundation_gui/OwnColours.h"
#include "skin/SkinData.h"
#include "skin/WindowSkinner.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QWidget>

namespace {

bool TakesTransparency(TSkinnerKind kind)
{
    // Only these four kinds can ever be Transparent; for every other kind the tag, xoTransparent
    // and the window's own painting are ignored.
    return kind == TSkinnerKind::Button || kind == TSkinnerKind::SpeedButton ||
           kind == TSkinnerKind::CheckBox || kind == TSkinnerKind::RadioButton;
}

// The style beneath the skin style, which paints what the skin leaves.
const QStyle& BaseStyleOf(const QWidget& widget)
{
    const QStyle* style = widget.style();
    // The skin style wraps the base style as a proxy; a widget whose style is not a proxy has its
    // own style returned as the base.
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        return *proxy->baseStyle();
    return *style;
}

} // namespace

// Parented to the application object, so the registry is deleted with it.
TSkinBindings::TSkinBindings() : QObject(qApp) {}

TSkinBindings::~TSkinBindings()
{
    // The widgets that outlive the registry are left as they are; only the links go.
    for (const std::shared_ptr<TSkinBinding>& binding : std::as_const(bindings_))
        if (binding->Widget) {
            binding->Widget->removeEventFilter(this);
            disconnect(binding->Widget, nullptr, this, nullptr);
        }
}

TSkinBinding* TSkinBindings::Find(const QWidget* widget) const
{
    // A null widget, or an empty registry, gives null without a hash lookup.
    if (bindings_.isEmpty() || !widget)
        return nullptr;
    const auto found = bindings_.constFind(widget);
    return found == bindings_.cend() ? nullptr : found->get();
}

TSkinBinding* TSkinBindings::Attach(QWidget* widget, const TBindingRequest& request, TWndSkinForm* skinner)
{
    if (!widget)
        return nullptr;
    // A second Attach returns the existing binding untouched: its kind, mode, colour flag and
    // skinner stay as first requested.
    if (TSkinBinding* bound = Find(widget))
        return bound;
    auto binding = std::make_shared<TSkinBinding>();
    binding->Widget = widget;
    binding->Kind = request.Kind;
    binding->Mode = request.Mode;
    binding->Colour = request.Colour;
    binding->Glyph = request.Glyph;
    binding->Skinner = skinner;
    // The snapshot is taken before anything below changes the widget, so Release can restore these
    // values.
    binding->SavedPalette = widget->palette();
    // WA_SetPalette tells an explicitly set palette from an inherited one; Release restores the
    // saved palette only in the first case and otherwise sets QPalette() so the widget inherits
    // again.
    binding->SavedOwnPalette = widget->testAttribute(Qt::WA_SetPalette);
    binding->SavedAutoFill = widget->autoFillBackground();
    binding->SavedHover = widget->testAttribute(Qt::WA_Hover);
    // Only controls-library widgets carry Color and ParentColor; for other widgets the defaults
    // stay, and Release's matching cast skips them.
    if (const auto* library = dynamic_cast<const TLXWidgetBase*>(widget)) {
        binding->SavedColor = library->Color();
        binding->SavedParentColor = library->ParentColor();
    }
    // With no skinner there is no xoTransparent to test, but the tag and the window's own painting
    // still count.
    const TSkinData* data = skinner ? skinner->Data() : nullptr;
    // A window that paints its own colour shows it around its buttons and check boxes, as the tag asks.
    binding->Transparent =
        TakesTransparency(request.Kind) &&
        (widget->property("Tag").toInt() == ParentBackgroundTag ||
         (data && data->Options.testFlag(xoTransparent)) || PaintsOwnBackground(widget->window()));
    bindings_.insert(widget, binding);
    // The hash key is the QObject pointer, so the dying widget's pointer still finds and removes
    // its entry.
    connect(widget, &QObject::destroyed, this, [this](QObject* gone) { bindings_.remove(gone); });
    // The painters light a control under the mouse: the style options must say so.
    widget->setAttribute(Qt::WA_Hover);
    if (binding->Colour)
        ApplyColour(*binding);
    // Style-mode bindings need no filter: the skin style finds them through Find.
    if (binding->Mode == TBindingMode::Intercept)
        widget->installEventFilter(this);
    if (const TSkinPainter* painter = SkinPainterFor(binding->Kind))
        painter->Bound(*widget);
    widget->update();
    return binding.get();
}

void TSkinBindings::ApplyColour(TSkinBinding& binding) const
{
    const TSkinData* data = binding.Skinner ? binding.Skinner->Data() : nullptr;
    if (!data || !binding.Widget)
        return;
    QPalette palette = binding.Widget->palette();
    palette.setColor(QPalette::Window, data->FaceColor());
    palette.setColor(QPalette::Button, data->FaceColor());
    binding.Widget->setPalette(palette);
    // The controls library paints with its own colour, not the palette's.
    if (auto* library = dynamic_cast<TLXWidgetBase*>(binding.Widget.data()))
        library->SetColor(data->Description().Colours.ButtonFace);
    if (!data->Options.testFlag(xoParentBackGround))
        binding.Widget->setAutoFillBackground(true);
}

void TSkinBindings::Release(TSkinBinding& binding)
{
    QWidget* widget = binding.Widget;
    if (!widget)
        return;
    disconnect(widget, nullptr, this, nullptr);
    widget->removeEventFilter(this);
    if (const TSkinPainter* painter = SkinPainterFor(binding.Kind))
        painter->Unbound(*widget);
    if (binding.Colour) {
        // Example: a widget that never had its own palette gets QPalette(), so it follows its
        // parent again rather than keeping the skin's colours.
        widget->setPalette(binding.SavedOwnPalette ? binding.SavedPalette : QPalette());
        widget->setAutoFillBackground(binding.SavedAutoFill);
        // Following its parent again, or with the colour of its own it had.
        if (auto* library = dynamic_cast<TLXWidgetBase*>(widget)) {
            if (binding.SavedParentColor)
                library->SetParentColor(true);
            else
                library->SetColor(binding.SavedColor);
        }
    }
    widget->setAttribute(Qt::WA_Hover, binding.SavedHover);
    widget->update();
}

void TSkinBindings::Detach(QWidget* widget)
{
    // take returns an empty pointer for an unbound widget, and then nothing happens.
    const std::shared_ptr<TSkinBinding> binding = bindings_.take(widget);
    if (binding)
        Release(*binding);
}

void TSkinBindings::DetachAll(const TWndSkinForm* skinner)
{
    for (auto it = bindings_.begin(); it != bindings_.end();) {
        // Bindings whose skinner has already been deleted (null QPointer) are released by
        // whichever skinner calls this.
        if ((*it)->Skinner == skinner || !(*it)->Skinner) {
            // The copy keeps the binding alive after it leaves the hash, while Release restores
            // the widget.
            const std::shared_ptr<TSkinBinding> binding = *it;
            it = bindings_.erase(it);
            Release(*binding);
        } else {
            ++it;
        }
    }
}

void TSkinBindings::RecolourAll(const TWndSkinForm* skinner)
{
    for (const std::shared_ptr<TSkinBinding>& binding : std::as_const(bindings_))
        if (binding->Skinner == skinner && binding->Widget) {
            // Only colour bindings get the new face colour, but every live control of the skinner
            // is repainted.
            if (binding->Colour)
                ApplyColour(*binding);
            binding->Widget->update();
        }
}

void TSkinBindings::SetEnabled(QWidget* widget, bool enabled)
{
    TSkinBinding* binding = Find(widget);
    // An unbound widget, or no change in state, gives no repaint.
    if (!binding || binding->Enabled == enabled)
        return;
    binding->Enabled = enabled;
    widget->update();
}

std::vector<const TSkinBinding*> TSkinBindings::BindingsOf(const TWndSkinForm* skinner) const
{
    std::vector<const TSkinBinding*> found;
    for (const std::shared_ptr<TSkinBinding>& binding : std::as_const(bindings_))
        if (binding->Skinner == skinner && binding->Widget)
            found.push_back(binding.get());
    return found;
}

std::optional<TSkinPaintContext> TSkinBindings::PaintContext(const TSkinBinding& binding, const QStyle& base)
{
    // SkinnerPaints has already checked that the skinner and its data exist, so the dereference
    // below has both.
    if (!binding.Enabled || !SkinnerPaints(binding.Skinner))
        return std::nullopt;
    const TSkinData* data = binding.Skinner->Data();
    return TSkinPaintContext{data->Description(), data->Options, binding.Transparent, base, binding.Glyph};
}

bool TSkinBindings::eventFilter(QObject* watched, QEvent* event)
{
    // Every event other than a paint event on a widget passes straight through.
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const TSkinBinding* binding = Find(widget);
    if (!binding || binding->Mode != TBindingMode::Intercept)
        return false;
    // Unanswered, or failed, the widget paints itself.
    return AskBindingPainter<bool>(*binding, BaseStyleOf(*widget),
                                   [widget](const TSkinPainter& painter, const TSkinPaintContext& context) {
                                       QPainter canvas(widget);
                                       return painter.PaintWidget(context, *widget, canvas);
                                   })
        .value_or(false);
}

TSkinBindings& SkinBindings()
{
    // A registry deleted with the application is made again on the next call.
    static QPointer<TSkinBindings> registry;
    if (!registry)
        registry = new TSkinBindings;
    return *registry;
}

bool SkinnerPaints(const TWndSkinForm* skinner)
{
    if (!skinner || !skinner->Window())
        return false;
    const int state = skinner->SkinnerState();
    // Only skinner states 1 and 3 paint.
    if (state != 1 && state != 3)
        return false;
    const TSkinData* data = skinner->Data();
    return data && !data->NoSkin();
}
