/*
 * ctlEBSlider keeps SliderModel, which works in twips. Each input is converted to twips and handed
 * to the model; sync_thumb then moves the picSlider child to the model's thumb rectangle in
 * pixels, and changed tells a screen reader and emits Changed. An event filter catches presses on
 * the thumb, so a drag starts there and the press never reaches the track's mousePressEvent. The
 * model stores the thumb colour as 24-bit RGB or as the kButtonFace marker, and the thumb's
 * palette is refreshed from it.
 */
#include "ui/widgets/eb_slider.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <cmath>

namespace rv617 {

namespace {

// Taken from SliderModel so that every pixel conversion here matches the model's arithmetic.
constexpr int kTwips = SliderModel::kTwipsPerPixel;

int px(double twips) {
    return static_cast<int>(std::lround(twips / kTwips));
}

// A bevel of edge bits around r, drawn the way the desktop draws its 3-D borders: the outer ring
// first, then the inner ring one pixel inside it.
void draw_edge(QPainter& p, QRect r, int bits, const QPalette& pal) {
    // Top and left edges take the first colour and bottom and right the second, which makes a ring
    // look raised or sunken.
    auto ring = [&p](const QRect& r, const QColor& top_left, const QColor& bottom_right) {
        p.setPen(top_left);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottom_right);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    r.adjust(0, 0, -1, -1);
    // When both outer bits are set, raised wins; the inner ring then moves one pixel in. The inner
    // bits follow the same rule.
    if (bits & (kRaisedOuter | kSunkenOuter)) {
        if (bits & kRaisedOuter)
            ring(r, pal.color(QPalette::Midlight), pal.color(QPalette::Shadow));
        else
            ring(r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
        r.adjust(1, 1, -1, -1);
    }
    if (bits & kRaisedInner)
        ring(r, pal.color(QPalette::Light), pal.color(QPalette::Dark));
    else if (bits & kSunkenInner)
        ring(r, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
}

// The thumb: a box in the slider colour with a one-pixel raised bevel. Presses on it belong to the
// thumb (a drag starts there), not to the track under it.
class Thumb : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The Window colour of the thumb's palette is the one setSliderColor writes.
        p.fillRect(rect(), palette().color(QPalette::Window));
        draw_edge(p, QRect(0, 0, width(), height()), kRaisedInner, palette());
    }
};

// What a screen reader learns of the slider: a slider role with its value and range.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit SliderAccessible(ctlEBSlider* w) : QAccessibleWidget(w, QAccessible::Slider) {}
    // Without the value interface a screen reader would get only the role, not the position or the
    // range.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(slider()->value());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return slider()->value(); }
    // The write goes through setValue, so it is clamped and raises Changed like a key move.
    void setCurrentValue(const QVariant& v) override { slider()->setValue(v.toInt()); }
    QVariant maximumValue() const override { return slider()->Max(); }
    QVariant minimumValue() const override { return slider()->Min(); }
    QVariant minimumStepSize() const override { return 1; }

  private:
    ctlEBSlider* slider() const { return static_cast<ctlEBSlider*>(widget()); }
};

// Returning nullptr for every other class leaves those to Qt's defaults. The exact class-name
// match means a subclass would not get this interface.
QAccessibleInterface* slider_accessible(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String(ctlEBSlider::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new SliderAccessible(static_cast<ctlEBSlider*>(object));
    return nullptr;
}

}  // namespace

ctlEBSlider::ctlEBSlider(QWidget* parent)
    : QWidget(parent), model_(4440, 360), picSlider_(new Thumb(this)) {
    // The static local installs the factory once per process, on the first slider built.
    static const bool registered = [] {
        QAccessible::installFactory(slider_accessible);
        return true;
    }();
    (void)registered;
    picSlider_->setObjectName("picSlider");
    picSlider_->setAutoFillBackground(false);
    picSlider_->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    resize(4440 / kTwips, 360 / kTwips);
    // The pixel size is passed back in twips, so the model's track matches what the widget got
    // after the integer division above.
    model_.resize_track(width() * kTwips, height() * kTwips);
    // An invalid colour selects the button face and also sets the thumb's palette.
    setSliderColor(QColor());
    sync_thumb();
}

void ctlEBSlider::setMin(int v) {
    model_.set_Min(v);
    sync_thumb();
}

void ctlEBSlider::setMax(int v) {
    model_.set_Max(v);
    sync_thumb();
}

void ctlEBSlider::setValue(int v) {
    model_.set_value(v);
    sync_thumb();
    changed();
}

void ctlEBSlider::setSliderWidth(int twips) {
    model_.set_SliderWidth(twips);
    sync_thumb();
}

QColor ctlEBSlider::SliderColor() const {
    const std::int32_t c = model_.SliderColor();
    // The marker is resolved on each call, so the colour follows the current palette.
    if (c == kButtonFace) return palette().color(QPalette::Button);
    // The model keeps only 24 bits; the alpha byte is forced opaque here.
    return QColor::fromRgb(static_cast<QRgb>(c) | 0xFF000000u);
}

void ctlEBSlider::setSliderColor(const QColor& c) {
    // An invalid colour stands for the desktop's button face, which follows the desktop's theme.
    model_.set_SliderColor(c.isValid() ? static_cast<std::int32_t>(c.rgb() & 0xFFFFFFu)
                                       : kButtonFace);
    QPalette pal = picSlider_->palette();
    pal.setColor(QPalette::Window, SliderColor());
    picSlider_->setPalette(pal);
    picSlider_->update();
}

void ctlEBSlider::setOrientation(int v) {
    model_.set_Orientation(v);
    sync_thumb();
    update();
}

void ctlEBSlider::setBorderStyle(int v) {
    model_.set_BorderStyle(v);
    update();
}

void ctlEBSlider::load_properties(const SliderModel::Properties& saved) {
    model_.load(saved);
    const std::int32_t c = model_.SliderColor();
    // The saved colour is routed through setSliderColor because model_.load alone would leave the
    // thumb's palette on its old colour.
    setSliderColor(c == kButtonFace ? QColor() : QColor::fromRgb(static_cast<QRgb>(c)));
    sync_thumb();
    update();
}

void ctlEBSlider::sync_thumb() {
    const SliderRect& t = model_.thumb();
    // A minimum of one pixel keeps the thumb visible and pressable when rounding would make it
    // zero wide.
    picSlider_->setGeometry(px(t.left), px(t.top), std::max(1, px(t.width)),
                            std::max(1, px(t.height)));
}

void ctlEBSlider::changed() {
    // The event is built only while an accessibility client is listening.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value());
        QAccessible::updateAccessibility(&event);
    }
    emit Changed();
}

void ctlEBSlider::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    model_.resize_track(width() * kTwips, height() * kTwips);
    sync_thumb();
}

void ctlEBSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const SliderLine& g = model_.groove();
    // A 2-pixel dark line under a 1-pixel light one gives the etched groove.
    const QLine groove(px(g.x1), px(g.y1), px(g.x2), px(g.y2));
    p.setPen(QPen(palette().color(QPalette::Dark), 2));
    p.drawLine(groove);
    p.setPen(QPen(palette().color(QPalette::Light), 1));
    p.drawLine(groove);
    draw_edge(p, rect(), model_.BorderStyle(), palette());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(0, 0, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

void ctlEBSlider::mousePressEvent(QMouseEvent* e) {
    // Any button on the track.
    const QPointF at = e->position();
    // A vertical slider reads y, a horizontal one reads x; a click at pixel 10 goes to the model
    // as 10 × kTwips twips.
    model_.click((model_.Orientation() == 1 ? at.y() : at.x()) * kTwips);
    sync_thumb();
    changed();
    e->accept();
}

bool ctlEBSlider::eventFilter(QObject* watched, QEvent* e) {
    // Events of other watched objects go to the base class unchanged.
    if (watched != picSlider_) return QWidget::eventFilter(watched, e);
    switch (e->type()) {
        case QEvent::MouseButtonPress:
            // Swallowing the press matters because QWidget ignores unhandled presses, which would
            // pass them up to the track's mousePressEvent and move the thumb.
            setFocus(Qt::MouseFocusReason);
            return true;  // a press alone does not move the thumb
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            // Moves without the left button, such as hovering, are swallowed and change nothing.
            if (!(m->buttons() & Qt::LeftButton)) return true;
            const QPointF at = m->position();
            // The position is in the thumb's own coordinates, because the event comes from the
            // thumb.
            model_.drag((model_.Orientation() == 1 ? at.y() : at.x()) * kTwips);
            sync_thumb();
            changed();
            return true;
        }
        default:
            return QWidget::eventFilter(watched, e);
    }
}

void ctlEBSlider::keyPressEvent(QKeyEvent* e) {
    // Toward the right or the top is toward Max.
    int target;
    switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            // At the end of the range the target equals the current value, so setValue still
            // raises Changed; with Min 0 and value 0, Left gives 0.
            target = value() > Min() ? value() - 1 : Min();
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            target = value() < Max() ? value() + 1 : Max();
            break;
        case Qt::Key_Home:
            target = Min();
            break;
        case Qt::Key_End:
            target = Max();
            break;
        default:
            // Keys the slider does not use, such as Tab, keep their default handling.
            QWidget::keyPressEvent(e);
            return;
    }
    setValue(target);
}

void ctlEBSlider::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // The repaint draws or clears the focus rectangle that paintEvent adds while the slider has
    // the focus.
    update();
}

void ctlEBSlider::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

}  // namespace rv617
